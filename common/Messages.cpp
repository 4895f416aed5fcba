#include "zarn/common/Messages.h"

#include "zarn/common/Format.h"

#include "ZarnEnglish.h"

#include <QStringList>
#include <QtGlobal>
#include <mutex>

namespace zarn {

namespace {

std::mutex g_checkMutex;
MessagePlaceCheck g_check;

void reportMismatch(int id, int taken, int given)
{
    MessagePlaceCheck check;
    {
        std::lock_guard<std::mutex> lock(g_checkMutex);
        check = g_check;
    }
    if (check)
        check(id, taken, given);
    else
        qWarning("message %d takes %d value(s) but was shown with %d", id, taken, given);
}

QString shownValue(const QVariant &v)
{
    return ZarnFormat(QStringLiteral("%s"), {v});
}

// Keeps what the caller meant visible even without a text for `id`.
QString withoutText(int id, const QVariantList &values)
{
    QStringList parts;
    for (const QVariant &v : values)
        parts.append(shownValue(v));
    const QString fallback = LoadZarnResString(id);
    return parts.isEmpty() ? fallback : fallback + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

} // namespace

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
    if (!HasZarnResString(id))
        return withoutText(id, texts);
    return ZarnFormatPartial(LoadZarnResString(id), texts);
}

QString FormatZarnMessage(int id, const QVariantList &values)
{
    return FormatZarnMessage(id, {}, values);
}

QString FormatZarnMessage(int id, const QList<int> &inserted, const QVariantList &values)
{
    QVariantList all;
    all.reserve(inserted.size() + values.size());
    for (int n : inserted)
        all.append(LoadZarnResString(n));
    all.append(values);
    if (!HasZarnResString(id))
        return withoutText(id, all);
    const QString format = LoadZarnResString(id);
    const int taken = int(ZarnFormatValueKinds(format).size());
    if (taken == all.size())
        return ZarnFormat(format, all);
    reportMismatch(id, taken, int(all.size()));
    QString text = ZarnFormat(format, all);
    if (all.size() > taken) {
        QStringList extra;
        for (qsizetype i = taken; i < all.size(); ++i)
            extra.append(shownValue(all.at(i)));
        text += QStringLiteral(" (") + extra.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return text;
}

void CheckShownZarnMessage(int id, const QString &text)
{
    if (id < 0 || !HasZarnResString(id))
        return;
    const QString format = LoadZarnResString(id);
    if (text != format)
        return;
    const int taken = int(ZarnFormatValueKinds(format).size());
    if (taken > 0)
        reportMismatch(id, taken, 0);
}

MessagePlaceCheck SetMessagePlaceCheck(MessagePlaceCheck check)
{
    std::lock_guard<std::mutex> lock(g_checkMutex);
    MessagePlaceCheck previous = std::move(g_check);
    g_check = std::move(check);
    return previous;
}

QList<int> ZarnResStringNumbers()
{
    QList<int> numbers;
    const int count = ZarnEnglishCount();
    numbers.reserve(count);
    for (int i = 0; i < count; ++i)
        numbers.append(ZarnEnglishNumberAt(i));
    return numbers;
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

/*
 * Fetches numbered texts from a language library loaded on first use, fills their places and
 * checks that the values given match them. Lookups go through one shared library object; when it
 * has no text for a number, callers get a fallback such as "Message 12" instead of an error.
 * FormatZarnMessage shows a text with its values, while CheckShownZarnMessage catches a text shown
 * with its places unfilled. Both report through one replaceable check, guarded by a mutex.
 */
#include "zarn/common/Messages.h"

#include "zarn/common/Format.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <QtGlobal>
#include <mutex>

namespace zarn {

namespace {

// The language library, loaded once at run time from the running
// program's own folder by its absolute path, so that a missing library is
// told to the user rather than stopping the program in the loader.
struct LanguageLibrary {
    using TextFn = const char *(*)(int);
    using CountFn = int (*)();
    using NumberAtFn = int (*)(int);
    TextFn text = nullptr;
    CountFn count = nullptr;
    NumberAtFn numberAt = nullptr;

    // The QLibrary object ends with this constructor, but its destructor does not unload the
    // library, so the function pointers kept here stay valid.
    LanguageLibrary()
    {
        const QString folder = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
        QLibrary library(QDir(folder).filePath(QStringLiteral("libZarnEnglish.so")));
        if (!library.load())
            return;
        const auto t = reinterpret_cast<TextFn>(library.resolve("ZarnEnglishText"));
        const auto c = reinterpret_cast<CountFn>(library.resolve("ZarnEnglishCount"));
        const auto n = reinterpret_cast<NumberAtFn>(library.resolve("ZarnEnglishNumberAt"));
        // The pointers are set all together or not at all, so callers that test one of them may
        // use the others too.
        if (t && c && n) {
            text = t;
            count = c;
            numberAt = n;
        }
    }
};

const LanguageLibrary &language()
{
    // The first caller builds this, and the language makes that thread-safe; a failed load is kept
    // and not tried again.
    static const LanguageLibrary lib;
    return lib;
}

const char *languageText(int id)
{
    return language().text ? language().text(id) : nullptr;
}

std::mutex g_checkMutex;
MessagePlaceCheck g_check;

void reportMismatch(int id, int taken, int given)
{
    // The check is copied under the lock and called after it is released, so a check that itself
    // calls SetMessagePlaceCheck does not deadlock on the non-recursive mutex.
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
    if (const char *text = languageText(id))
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
    // Tested before loading, because the fallback text has no places to fill. With values A and B
    // an unknown 12 becomes "Message 12: A, B", and no mismatch is reported.
    if (!HasZarnResString(id))
        return withoutText(id, all);
    const QString format = LoadZarnResString(id);
    const int taken = int(ZarnFormatValueKinds(format).size());
    if (taken == all.size())
        return ZarnFormat(format, all);
    reportMismatch(id, taken, int(all.size()));
    QString text = ZarnFormat(format, all);
    // Only surplus values are appended: "Order %s saved" given A and B takes 1 of 2 and becomes
    // "Order A saved (B)". With too few values nothing is added here.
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
    // A text that differs from the catalogue has been filled in or comes from elsewhere, so only
    // an exact match goes on to the place count.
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
    if (!language().numberAt)
        return numbers;
    const int count = language().count();
    numbers.reserve(count);
    for (int i = 0; i < count; ++i)
        numbers.append(language().numberAt(i));
    return numbers;
}

bool HasZarnResString(int id)
{
    return languageText(id) != nullptr;
}

bool LibError()
{
    return !language().count || language().count() <= 0;
}

} // namespace zarn

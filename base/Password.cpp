#include "zarn/base/KvoUtil.h"
#include "zarn/base/OverridePassword.h"
#include "zarn/ondemand/OnDemandLibrary.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <sodium.h>
#include <stdexcept>

namespace zarn {

namespace {

// Interactive limits: a log-on must answer within a moment on a shop PC.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

// The password library, loaded when a password is first hashed or checked:
// a module program started with a ticket never loads it.
#define ZARN_SODIUM_FUNCTIONS(F)                                                                                       \
    F(sodium_init)                                                                                                     \
    F(crypto_pwhash_str)                                                                                               \
    F(crypto_pwhash_str_verify)                                                                                        \
    F(crypto_pwhash_str_needs_rehash)

struct LibSodium {
    ZARN_SODIUM_FUNCTIONS(ZARN_ON_DEMAND_SLOT)
};

// Loaded and initialised once, by the first caller.
const LibSodium &sodium()
{
    static const ondemand::OnDemandFunctions<LibSodium> loaded(
        QStringLiteral("sodium"), 23,
        [](ondemand::OnDemandLibrary &library, LibSodium &functions) { ZARN_SODIUM_FUNCTIONS(ZARN_ON_DEMAND_RESOLVE) });
    const LibSodium &functions = loaded.orThrow<ondemand::LibraryMissing>(QStringLiteral("The password library"));
    static const int rc = functions.sodium_init();
    if (rc < 0)
        throw std::runtime_error("libsodium could not be initialised");
    return functions;
}

} // namespace

QString EncodePassword(const QString &text)
{
    const LibSodium &lib = sodium();
    const QByteArray pw = text.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (lib.crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), kOpsLimit, kMemLimit) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool VerifyPassword(const QString &text, const QString &storedHash)
{
    const LibSodium &lib = sodium();
    const QByteArray stored = storedHash.toLatin1();
    if (stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray pw = text.toUtf8();
    return lib.crypto_pwhash_str_verify(stored.constData(), pw.constData(), quint64(pw.size())) == 0;
}

bool PasswordNeedsRehash(const QString &storedHash)
{
    const LibSodium &lib = sodium();
    const QByteArray stored = storedHash.toLatin1();
    return lib.crypto_pwhash_str_needs_rehash(stored.constData(), kOpsLimit, kMemLimit) != 0;
}

QString GeneratePassword()
{
    static const QString alphabet = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString pw;
    for (int i = 0; i < 12; ++i)
        pw += alphabet.at(int(QRandomGenerator::system()->bounded(alphabet.size())));
    return pw;
}

QString EncodeOverridePassword(const QString &value)
{
    return value.isEmpty() ? QString() : EncodePassword(value);
}

} // namespace zarn

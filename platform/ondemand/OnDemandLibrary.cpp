#include "zarn/ondemand/OnDemandLibrary.h"

#include <QFile>

#include <dlfcn.h>

namespace zarn::ondemand {

OnDemandLibrary::OnDemandLibrary(const QString &name, int version) : library_(name, version)
{
    load();
}

OnDemandLibrary::OnDemandLibrary(const QString &path) : library_(path)
{
    load();
}

void OnDemandLibrary::load()
{
    if (!library_.load())
        error_ = library_.errorString();
}

bool OnDemandLibrary::isLoaded(const QString &path)
{
    // The loader matches the file itself, so another path to it counts.
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

QFunctionPointer OnDemandLibrary::find(const char *symbol)
{
    if (!error_.isEmpty())
        return nullptr;
    const QFunctionPointer f = library_.resolve(symbol);
    if (!f)
        error_ = QStringLiteral("%1: %2 is missing").arg(library_.fileName(), QString::fromLatin1(symbol));
    return f;
}

} // namespace zarn::ondemand

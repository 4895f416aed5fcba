/*
 * Loads a shared library at run time and looks up its functions, keeping the first failure as a
 * text instead of throwing. The constructors load at once, and later lookups give null as soon as
 * an error is noted, so a caller can resolve a whole list and check the error once at the end. Two
 * static queries work on a file's path alone, without loading it.
 */
#include "zarn/ondemand/OnDemandLibrary.h"

#include <QFile>

#include <cstring>
#include <dlfcn.h>
#include <elf.h>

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
    // A successful dlopen adds a reference even with RTLD_NOLOAD; this gives it back.
    dlclose(handle);
    return true;
}

QByteArray OnDemandLibrary::buildId(const QString &path)
{
    QFile file(path);
    Elf64_Ehdr header;
    // Accepts only 64-bit ELF files whose program headers have the size that the loop below steps
    // by.
    if (!file.open(QIODevice::ReadOnly) ||
        file.read(reinterpret_cast<char *>(&header), sizeof header) != qint64(sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_phentsize != sizeof(Elf64_Phdr))
        return {};
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        if (!file.seek(qint64(header.e_phoff + i * sizeof segment)) ||
            file.read(reinterpret_cast<char *>(&segment), sizeof segment) != qint64(sizeof segment))
            return {};
        if (segment.p_type != PT_NOTE || segment.p_filesz > 65536 || !file.seek(qint64(segment.p_offset)))
            continue;
        // Each note: its header, then its name and its contents, each padded
        // to the segment's alignment.
        const QByteArray notes = file.read(qint64(segment.p_filesz));
        const qsizetype pad = segment.p_align == 8 ? 8 : 4;
        // Rounds up to the next multiple of pad: with 4, a length of 5 takes 8 bytes and 4 stays
        // 4.
        const auto padded = [pad](qsizetype n) { return (n + pad - 1) / pad * pad; };
        for (qsizetype at = 0; at + qsizetype(sizeof(Elf64_Nhdr)) <= notes.size();) {
            Elf64_Nhdr note;
            std::memcpy(&note, notes.constData() + at, sizeof note);
            const qsizetype name = at + qsizetype(sizeof note);
            const qsizetype contents = name + padded(note.n_namesz);
            const qsizetype next = contents + padded(note.n_descsz);
            // A note that runs past the segment ends the search in this segment only.
            if (next > notes.size())
                break;
            // The length of 4 counts the name's closing zero byte.
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(notes.constData() + name, "GNU", 4) == 0)
                return notes.mid(contents, note.n_descsz);
            at = next;
        }
    }
    return {};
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

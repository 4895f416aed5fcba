#pragma once
// A small reader and writer of INI files (sections in brackets, key=value
// lines). Sections and keys are case-insensitive; values are plain text. A
// write changes the one key it names and keeps every other line of the file
// as it was, in order. The file is read afresh for every call; nothing is
// cached, since several programs share it.
//
// A file that is missing reads as empty. A line that is neither a section, a
// key=value pair, a comment nor blank is skipped when reading and kept when
// writing. A file that cannot be read, or that is not text (NUL bytes),
// reads as empty too and is never written: we do not replace what we do not
// understand.

#include <QString>
#include <QList>
#include <QStringList>
#include <utility>

namespace zarn {

class IniFile {
public:
    enum class State { Ok, Missing, Unreadable, Garbled };

    explicit IniFile(QString path);

    const QString &path() const { return path_; }
    // The state of the file as it is now.
    State state() const;

    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;
    bool valueExists(const QString &section, const QString &key) const;
    bool sectionExists(const QString &section) const;
    // Keys of a section, in file order.
    QStringList readSection(const QString &section) const;
    // Keys of a section with their values, in file order, from one reading.
    QList<std::pair<QString, QString>> readSectionValues(const QString &section) const;
    // Section names, in file order.
    QStringList readSections() const;

    // Each answers false, leaving the file untouched, when the file cannot be
    // read or understood, cannot be locked or written, or when the key or
    // value would break the file's layout (line breaks, '=' or '[' in a key).
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);
    bool deleteKey(const QString &section, const QString &key);
    bool eraseSection(const QString &section);

private:
    QString path_;
};

} // namespace zarn

#include "zarn/base/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <functional>
#include <optional>

namespace zarn {

namespace {

struct Document {
    IniFile::State state = IniFile::State::Missing;
    QStringList lines;
    QString eol = QStringLiteral("\n");
    bool finalNewline = true;
    bool bom = false;
};

enum class LineKind { Blank, Comment, Section, Pair, Other };

LineKind kindOf(const QString &line, QString *name = nullptr, QString *value = nullptr)
{
    const QString t = line.trimmed();
    if (t.isEmpty())
        return LineKind::Blank;
    if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
        return LineKind::Comment;
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        if (close < 0)
            return LineKind::Other;
        if (name)
            *name = t.mid(1, close - 1).trimmed();
        return LineKind::Section;
    }
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return LineKind::Other;
    if (name)
        *name = t.left(eq).trimmed();
    if (value)
        *value = t.mid(eq + 1).trimmed();
    return LineKind::Pair;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

Document load(const QString &path)
{
    Document doc;
    QFileInfo fi(path);
    if (!fi.exists()) {
        doc.state = IniFile::State::Missing;
        return doc;
    }
    QFile f(path);
    if (fi.isDir() || !f.open(QIODevice::ReadOnly)) {
        doc.state = IniFile::State::Unreadable;
        return doc;
    }
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        doc.state = IniFile::State::Unreadable;
        return doc;
    }
    if (bytes.contains('\0')) {
        doc.state = IniFile::State::Garbled;
        return doc;
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        doc.bom = true;
        bytes.remove(0, 3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) // an older file in a single-byte code page
        text = QString::fromLatin1(bytes);

    doc.eol = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    doc.finalNewline = text.isEmpty() || text.endsWith(QLatin1Char('\n'));
    doc.lines = text.split(QLatin1Char('\n'));
    if (doc.finalNewline && !doc.lines.isEmpty())
        doc.lines.removeLast();
    // A line that is no setting is skipped by the readers and kept as it is
    // by the writers.
    for (QString &line : doc.lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    doc.state = IniFile::State::Ok;
    return doc;
}

// Line range [begin, end) of the first section called `section`, the header
// line included; nothing when there is none.
std::optional<std::pair<qsizetype, qsizetype>> findSection(const QStringList &lines, const QString &section)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        if (kindOf(lines[i], &name) == LineKind::Section && sameName(name, section)) {
            qsizetype end = i + 1;
            while (end < lines.size() && kindOf(lines[end]) != LineKind::Section)
                ++end;
            return std::make_pair(i, end);
        }
    }
    return std::nullopt;
}

qsizetype findKey(const QStringList &lines, std::pair<qsizetype, qsizetype> range, const QString &key,
                  QString *value = nullptr)
{
    for (qsizetype i = range.first + 1; i < range.second; ++i) {
        QString name;
        QString v;
        if (kindOf(lines[i], &name, &v) == LineKind::Pair && sameName(name, key)) {
            if (value)
                *value = v;
            return i;
        }
    }
    return -1;
}

bool validKey(const QString &key)
{
    const QString t = key.trimmed();
    return !t.isEmpty() && !t.contains(QLatin1Char('=')) && !t.contains(QLatin1Char('\n'))
        && !t.contains(QLatin1Char('\r')) && !t.startsWith(QLatin1Char('['))
        && !t.startsWith(QLatin1Char(';')) && !t.startsWith(QLatin1Char('#'));
}

bool validSection(const QString &section)
{
    const QString t = section.trimmed();
    return !t.isEmpty() && !t.contains(QLatin1Char(']')) && !t.contains(QLatin1Char('\n'))
        && !t.contains(QLatin1Char('\r'));
}

bool validValue(const QString &value)
{
    return !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r'));
}

bool save(const QString &path, const Document &doc)
{
    QString text = doc.lines.join(doc.eol);
    if (doc.finalNewline && !doc.lines.isEmpty())
        text += doc.eol;
    QByteArray bytes = text.toUtf8();
    if (doc.bom)
        bytes.prepend("\xEF\xBB\xBF");
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

enum class Change { Refused, None, Made };

// Runs `change` on the current contents under the file's lock and writes the
// result. A file we cannot read or understand is left alone.
bool modify(const QString &path, const std::function<Change(Document &)> &change)
{
    const QFileInfo fi(path);
    if (!QDir().mkpath(fi.absolutePath()))
        return false;
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(3000))
        return false;
    Document doc = load(path);
    if (doc.state == IniFile::State::Unreadable || doc.state == IniFile::State::Garbled)
        return false;
    switch (change(doc)) {
    case Change::Refused:
        return false;
    case Change::None:
        return true;
    case Change::Made:
        break;
    }
    return save(path, doc);
}

} // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

IniFile::State IniFile::state() const
{
    return load(path_).state;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Document doc = load(path_);
    const auto range = findSection(doc.lines, section);
    if (!range)
        return defaultValue;
    QString value;
    return findKey(doc.lines, *range, key, &value) >= 0 ? value : defaultValue;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    const int v = readString(section, key).toInt(&ok);
    return ok ? v : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    const QString text = readString(section, key);
    bool ok = false;
    const int v = text.toInt(&ok);
    if (ok)
        return v != 0;
    if (sameName(text, QStringLiteral("true")))
        return true;
    if (sameName(text, QStringLiteral("false")))
        return false;
    return defaultValue;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    const Document doc = load(path_);
    const auto range = findSection(doc.lines, section);
    return range && findKey(doc.lines, *range, key) >= 0;
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(load(path_).lines, section).has_value();
}

QStringList IniFile::readSection(const QString &section) const
{
    const Document doc = load(path_);
    QStringList keys;
    const auto range = findSection(doc.lines, section);
    if (!range)
        return keys;
    for (qsizetype i = range->first + 1; i < range->second; ++i) {
        QString name;
        if (kindOf(doc.lines[i], &name) == LineKind::Pair)
            keys.append(name);
    }
    return keys;
}

QList<std::pair<QString, QString>> IniFile::readSectionValues(const QString &section) const
{
    const Document doc = load(path_);
    QList<std::pair<QString, QString>> pairs;
    const auto range = findSection(doc.lines, section);
    if (!range)
        return pairs;
    for (qsizetype i = range->first + 1; i < range->second; ++i) {
        QString name, value;
        if (kindOf(doc.lines[i], &name, &value) == LineKind::Pair)
            pairs.append({name, value});
    }
    return pairs;
}

QStringList IniFile::readSections() const
{
    const Document doc = load(path_);
    QStringList names;
    for (const QString &line : doc.lines) {
        QString name;
        if (kindOf(line, &name) == LineKind::Section)
            names.append(name);
    }
    return names;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    if (!validSection(section) || !validKey(key) || !validValue(value))
        return false;
    return modify(path_, [&](Document &doc) {
        const QString v = value.trimmed();
        auto range = findSection(doc.lines, section);
        if (!range) {
            if (!doc.lines.isEmpty() && !doc.lines.last().trimmed().isEmpty())
                doc.lines.append(QString());
            doc.lines.append(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
            doc.lines.append(key.trimmed() + QLatin1Char('=') + v);
            return Change::Made;
        }
        const qsizetype at = findKey(doc.lines, *range, key);
        if (at >= 0) {
            QString name;
            kindOf(doc.lines[at], &name);
            doc.lines[at] = name + QLatin1Char('=') + v;
            return Change::Made;
        }
        // After the section's last non-blank line, so the blank line that
        // separates it from the next section stays where it is.
        qsizetype insertAt = range->second;
        while (insertAt > range->first + 1 && doc.lines[insertAt - 1].trimmed().isEmpty())
            --insertAt;
        doc.lines.insert(insertAt, key.trimmed() + QLatin1Char('=') + v);
        return Change::Made;
    });
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::deleteKey(const QString &section, const QString &key)
{
    return modify(path_, [&](Document &doc) {
        const auto range = findSection(doc.lines, section);
        if (!range)
            return Change::None;
        const qsizetype at = findKey(doc.lines, *range, key);
        if (at < 0)
            return Change::None;
        doc.lines.removeAt(at);
        return Change::Made;
    });
}

bool IniFile::eraseSection(const QString &section)
{
    return modify(path_, [&](Document &doc) {
        const auto range = findSection(doc.lines, section);
        if (!range)
            return Change::None;
        doc.lines.remove(range->first, range->second - range->first);
        return Change::Made;
    });
}

} // namespace zarn

/*
 * Saves and restores a list of report options as a byte stream. The list writes its item count,
 * then for each item the class name followed by the item's own fields. On load, the class name
 * selects a factory from a fixed registry, and the new object reads its fields itself. No tags or
 * lengths separate the fields, so a LoadFromStream must read exactly what the matching
 * SaveToStream wrote, in the same order. Reads go through one bounds-checked method, and damaged
 * input ends in an EZarnException.
 */
#include "zarn/reports/ReportOptions.h"

#include "zarn/common/ZarnException.h"

#include <QtEndian>
#include <map>

namespace zarn::reports {

namespace {

[[noreturn]] void shortStream()
{
    throw EZarnException(QStringLiteral("The saved report options are incomplete or damaged."));
}

using Factory = std::function<std::unique_ptr<TOptionItem>()>;

// Builds one registry row. A throwaway item is asked for its ClassName, so the key is the same
// text that TOptionList::SaveToStream writes.
template <typename Item>
std::pair<const QString, Factory> entry()
{
    return {QString::fromLatin1(Item().ClassName()), [] { return std::make_unique<Item>(); }};
}

// The option classes a stream may name.
const std::map<QString, Factory> &registry()
{
    // Built on the first call and then shared. An option class that is not listed here can be
    // saved but not loaded again, because CreateOptionItem returns null for it.
    static const std::map<QString, Factory> classes{entry<TOptionItem>(),      entry<TOptionRadioGroup>(),
                                                    entry<TOptionCheckList>(), entry<TOptionAllCombo>(),
                                                    entry<TOptionDateRange>(), entry<TOptionAllPick>()};
    return classes;
}

// The range is checked before the cast, so a damaged byte never becomes an enum value above qdEnd.
// qdEnd itself is accepted.
TKvoRptQuickDateTypes readQuickDate(TOptionReader &stream)
{
    const quint8 v = stream.ReadByte();
    if (v > quint8(TKvoRptQuickDateTypes::qdEnd))
        shortStream();
    return TKvoRptQuickDateTypes(v);
}

} // namespace

// ---- elements -----------------------------------------------------------------

const char *TOptionReader::take(qsizetype n)
{
    // The negative test matters for ReadString, which passes on a signed length straight from the
    // stream. pos_ moves only after both tests, so a failed read consumes nothing.
    if (n < 0 || n > Remaining())
        shortStream();
    const char *p = data_.constData() + pos_;
    pos_ += n;
    return p;
}

// Accepts just the two values WriteBoolean produces. A byte of 2 or more shows that the data is
// damaged or that reading has lost its place.
bool TOptionReader::ReadBoolean()
{
    const quint8 v = ReadByte();
    if (v > 1)
        shortStream();
    return v != 0;
}

quint8 TOptionReader::ReadByte()
{
    return quint8(*take(1));
}

quint16 TOptionReader::ReadWord()
{
    return qFromLittleEndian<quint16>(take(2));
}

qint32 TOptionReader::ReadInteger()
{
    return qFromLittleEndian<qint32>(take(4));
}

// A negative or too large length throws inside take, before a string is built from it.
QString TOptionReader::ReadString()
{
    const qint32 length = ReadInteger();
    return QString::fromLatin1(take(length), length);
}

// Reads a count and checks that the bytes left could hold that many elements of at least
// elementSize bytes. With 40 bytes left and a size of 8, 5 passes and 6 (48 bytes) throws. The
// product is taken in 64 bits so that a huge count cannot wrap round and pass.
qint32 TOptionReader::ReadCount(int elementSize)
{
    const qint32 n = ReadInteger();
    if (n < 0 || qint64(n) * elementSize > Remaining())
        shortStream();
    return n;
}

void TOptionWriter::WriteBoolean(bool v)
{
    WriteByte(v ? 1 : 0);
}

void TOptionWriter::WriteByte(quint8 v)
{
    data_.append(char(v));
}

// The byte order is fixed as little-endian, so the saved bytes do not depend on the machine that
// wrote them.
void TOptionWriter::WriteWord(quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    data_.append(b, 2);
}

void TOptionWriter::WriteInteger(qint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    data_.append(b, 4);
}

// Writes a four-byte length and then one Latin-1 byte per character: "AB" becomes 02 00 00 00 41
// 42. The length is taken from the converted bytes, which is what ReadString consumes.
void TOptionWriter::WriteString(const QString &s)
{
    const QByteArray bytes = s.toLatin1();
    WriteInteger(qint32(bytes.size()));
    data_.append(bytes);
}

// ---- items ----------------------------------------------------------------------

void TOptionItem::LoadFromStream(TOptionReader &stream)
{
    Name = stream.ReadString();
}

void TOptionItem::SaveToStream(TOptionWriter &stream) const
{
    stream.WriteString(Name);
}

// Compares the exact class names. The static_casts in the derived Assign methods rely on this
// test.
void TOptionItem::CheckSameClass(const TOptionItem &source) const
{
    if (qstrcmp(source.ClassName(), ClassName()) != 0)
        throw EZarnException(QStringLiteral("Cannot assign a %1 to a %2.")
                                 .arg(QLatin1String(source.ClassName()), QLatin1String(ClassName())));
}

void TOptionItem::Assign(const TOptionItem &source)
{
    CheckSameClass(source);
    Name = source.Name;
}

void TOptionRadioGroup::LoadFromStream(TOptionReader &stream)
{
    TOptionItem::LoadFromStream(stream);
    ItemIndex = stream.ReadInteger();
}

void TOptionRadioGroup::SaveToStream(TOptionWriter &stream) const
{
    TOptionItem::SaveToStream(stream);
    stream.WriteInteger(ItemIndex);
}

void TOptionRadioGroup::Assign(const TOptionItem &source)
{
    // The base call comes first: it throws for a source of another class before the cast below is
    // made or a field is changed. The other Assign overrides depend on the same order.
    TOptionItem::Assign(source);
    ItemIndex = static_cast<const TOptionRadioGroup &>(source).ItemIndex;
}

void TOptionCheckList::LoadFromStream(TOptionReader &stream)
{
    TOptionItem::LoadFromStream(stream);
    const quint16 count = stream.ReadWord();
    // A tick takes one byte, so a count above the bytes left cannot be right. Testing first avoids
    // resizing for a damaged count: 500 ticks with 20 bytes left throws here.
    if (count > stream.Remaining())
        shortStream();
    ticks_.resize(count);
    for (int i = 0; i < count; ++i)
        ticks_[i] = stream.ReadBoolean();
}

void TOptionCheckList::SaveToStream(TOptionWriter &stream) const
{
    TOptionItem::SaveToStream(stream);
    stream.WriteWord(Size());
    for (bool tick : ticks_)
        stream.WriteBoolean(tick);
}

void TOptionCheckList::Assign(const TOptionItem &source)
{
    TOptionItem::Assign(source);
    ticks_ = static_cast<const TOptionCheckList &>(source).ticks_;
}

void TOptionAllCombo::LoadFromStream(TOptionReader &stream)
{
    TOptionItem::LoadFromStream(stream);
    AllChecked = stream.ReadBoolean();
    Key = stream.ReadString();
}

void TOptionAllCombo::SaveToStream(TOptionWriter &stream) const
{
    TOptionItem::SaveToStream(stream);
    stream.WriteBoolean(AllChecked);
    stream.WriteString(Key);
}

void TOptionAllCombo::Assign(const TOptionItem &source)
{
    TOptionItem::Assign(source);
    const auto &s = static_cast<const TOptionAllCombo &>(source);
    Key = s.Key;
    AllChecked = s.AllChecked;
}

void TOptionDateRange::LoadFromStream(TOptionReader &stream)
{
    TOptionItem::LoadFromStream(stream);
    StartDate = readQuickDate(stream);
    EndDate = readQuickDate(stream);
}

void TOptionDateRange::SaveToStream(TOptionWriter &stream) const
{
    TOptionItem::SaveToStream(stream);
    stream.WriteByte(quint8(StartDate));
    stream.WriteByte(quint8(EndDate));
}

void TOptionDateRange::Assign(const TOptionItem &source)
{
    TOptionItem::Assign(source);
    const auto &s = static_cast<const TOptionDateRange &>(source);
    StartDate = s.StartDate;
    EndDate = s.EndDate;
}

// keys_ and descs_ are parallel lists: entry i of one belongs to entry i of the other. Change them
// together, since SaveToStream reads both with one index.
void TOptionAllPick::Add(const QString &key, const QString &description)
{
    keys_ << key;
    descs_ << description;
}

void TOptionAllPick::Clear()
{
    keys_.clear();
    descs_.clear();
}

void TOptionAllPick::LoadFromStream(TOptionReader &stream)
{
    TOptionItem::LoadFromStream(stream);
    // Loading replaces the pairs already held; without this, Add would append to them.
    Clear();
    AllChecked = stream.ReadBoolean();
    const qint32 pairs = stream.ReadCount(8); // two lengths at least
    for (qint32 i = 0; i < pairs; ++i) {
        // The key is read in a statement of its own because C++ does not fix the order in which
        // arguments are evaluated. Two reads inside the Add call could swap key and description.
        const QString key = stream.ReadString();
        Add(key, stream.ReadString());
    }
}

void TOptionAllPick::SaveToStream(TOptionWriter &stream) const
{
    TOptionItem::SaveToStream(stream);
    stream.WriteBoolean(AllChecked);
    stream.WriteInteger(GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        stream.WriteString(keys_[i]);
        stream.WriteString(descs_[i]);
    }
}

void TOptionAllPick::Assign(const TOptionItem &source)
{
    TOptionItem::Assign(source);
    const auto &s = static_cast<const TOptionAllPick &>(source);
    AllChecked = s.AllChecked;
    keys_ = s.keys_;
    descs_ = s.descs_;
}

// Returns null for a name that is not registered, leaving the caller to decide whether that is an
// error. The match is case-sensitive.
std::unique_ptr<TOptionItem> CreateOptionItem(const QString &className)
{
    const auto it = registry().find(className);
    return it == registry().end() ? nullptr : it->second();
}

// ---- the list ---------------------------------------------------------------------

int TOptionList::Add(std::unique_ptr<TOptionItem> item)
{
    items_.push_back(std::move(item));
    return Count() - 1;
}

void TOptionList::Delete(int index)
{
    // An index outside the list is ignored.
    if (index >= 0 && index < Count())
        items_.erase(items_.begin() + index);
}

void TOptionList::Assign(const TOptionList &source)
{
    for (const auto &item : source.items_) {
        auto copy = CreateOptionItem(QString::fromLatin1(item->ClassName()));
        copy->Assign(*item);
        items_.push_back(std::move(copy));
    }
}

void TOptionList::LoadFromStream(TOptionReader &stream)
{
    Clear();
    // Each item holds at least a class name and a Name.
    const qint32 count = stream.ReadCount(8);
    for (qint32 i = 0; i < count; ++i) {
        const QString className = stream.ReadString();
        auto item = CreateOptionItem(className);
        // An unknown item cannot be skipped, as the stream does not say how long it is, so the
        // whole load stops.
        if (!item)
            throw EZarnException(QStringLiteral("Class %1 not found").arg(className));
        // Taken before the move, which leaves item empty. The object itself stays at the same
        // address, so ref remains valid.
        TOptionItem &ref = *item;
        items_.push_back(std::move(item));
        ref.LoadFromStream(stream);
    }
}

void TOptionList::SaveToStream(TOptionWriter &stream) const
{
    stream.WriteInteger(Count());
    for (const auto &item : items_) {
        stream.WriteString(QString::fromLatin1(item->ClassName()));
        item->SaveToStream(stream);
    }
}

QByteArray TOptionList::SaveToBytes() const
{
    TOptionWriter writer;
    SaveToStream(writer);
    return writer.Bytes();
}

void TOptionList::LoadFromBytes(const QByteArray &bytes)
{
    TOptionReader reader(bytes);
    LoadFromStream(reader);
}

} // namespace zarn::reports

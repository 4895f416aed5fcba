#pragma once
// Saved report options: the values chosen for the parameter controls of one
// report, written to and read from a byte stream and applied to a fresh
// report dialog before an unattended run.
//
// The stream: little-endian, no padding, no header. Boolean 1 byte, Word 2,
// Integer 4 (signed), String = Integer length then that many bytes in the
// 8-bit character set (Latin-1). A list is its item count, then per item its
// class name and its record, which starts with its Name. Every count and
// length is checked against the bytes left: a cut or corrupt stream raises
// EZarnException, as an unknown class name does; items read before stay.

#include "zarn/reportcontrols/KvoRptDate.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace zarn::reports {

using reportcontrols::TKvoRptQuickDateTypes;

// Reads the stream's elements, refusing any that would run past its end.
class TOptionReader {
public:
    explicit TOptionReader(QByteArray data) : data_(std::move(data)) {}
    bool ReadBoolean();
    quint8 ReadByte();
    quint16 ReadWord();
    qint32 ReadInteger();
    QString ReadString();
    // A count of elements of at least `elementSize` bytes each.
    qint32 ReadCount(int elementSize);
    qsizetype Remaining() const { return data_.size() - pos_; }

private:
    const char *take(qsizetype n);
    QByteArray data_;
    qsizetype pos_ = 0;
};

class TOptionWriter {
public:
    void WriteBoolean(bool v);
    void WriteByte(quint8 v);
    void WriteWord(quint16 v);
    void WriteInteger(qint32 v);
    void WriteString(const QString &s);
    const QByteArray &Bytes() const { return data_; }

private:
    QByteArray data_;
};

class TStreamItem {
public:
    virtual ~TStreamItem() = default;
    virtual void LoadFromStream(TOptionReader &stream) = 0;
    virtual void SaveToStream(TOptionWriter &stream) const = 0;
};

// One saved control value, named as the control.
class TOptionItem : public TStreamItem {
public:
    virtual const char *ClassName() const { return "TOptionItem"; }
    void LoadFromStream(TOptionReader &stream) override;
    void SaveToStream(TOptionWriter &stream) const override;
    // Copies Name and the class's own fields from an item of the same class;
    // raises for any other class.
    virtual void Assign(const TOptionItem &source);

    QString Name;

protected:
    void CheckSameClass(const TOptionItem &source) const;
};

class TOptionRadioGroup : public TOptionItem {
public:
    const char *ClassName() const override { return "TOptionRadioGroup"; }
    void LoadFromStream(TOptionReader &stream) override;
    void SaveToStream(TOptionWriter &stream) const override;
    void Assign(const TOptionItem &source) override;

    qint32 ItemIndex = 0;
};

class TOptionCheckList : public TOptionItem {
public:
    const char *ClassName() const override { return "TOptionCheckList"; }
    void LoadFromStream(TOptionReader &stream) override;
    void SaveToStream(TOptionWriter &stream) const override;
    void Assign(const TOptionItem &source) override;

    quint16 Size() const { return quint16(ticks_.size()); }
    void SetSize(quint16 size) { ticks_.resize(size); }
    bool GetChecked(int i) const { return ticks_.at(i); }
    void SetChecked(int i, bool value) { ticks_[i] = value; }

private:
    QList<bool> ticks_;
};

class TOptionAllCombo : public TOptionItem {
public:
    const char *ClassName() const override { return "TOptionAllCombo"; }
    void LoadFromStream(TOptionReader &stream) override;
    void SaveToStream(TOptionWriter &stream) const override;
    void Assign(const TOptionItem &source) override;

    QString Key;
    bool AllChecked = false;
};

class TOptionDateRange : public TOptionItem {
public:
    const char *ClassName() const override { return "TOptionDateRange"; }
    void LoadFromStream(TOptionReader &stream) override;
    void SaveToStream(TOptionWriter &stream) const override;
    void Assign(const TOptionItem &source) override;

    TKvoRptQuickDateTypes EndDate = TKvoRptQuickDateTypes::qdStart;
    TKvoRptQuickDateTypes StartDate = TKvoRptQuickDateTypes::qdStart;
};

class TOptionAllPick : public TOptionItem {
public:
    const char *ClassName() const override { return "TOptionAllPick"; }
    void LoadFromStream(TOptionReader &stream) override;
    void SaveToStream(TOptionWriter &stream) const override;
    void Assign(const TOptionItem &source) override;

    void Add(const QString &key, const QString &description);
    int GetCount() const { return int(keys_.size()); }
    const QString &GetKeys(int i) const { return keys_.at(i); }
    const QString &GetDescriptions(int i) const { return descs_.at(i); }
    void SetKeys(int i, const QString &s) { keys_[i] = s; }
    void SetDescriptions(int i, const QString &s) { descs_[i] = s; }
    void SetAllChecked(bool v) { AllChecked = v; }
    void Clear();

    bool AllChecked = false;

private:
    QStringList keys_;
    QStringList descs_;
};

// A new item of the registered class of that name; null when none is.
std::unique_ptr<TOptionItem> CreateOptionItem(const QString &className);

class TOptionList : public TStreamItem {
public:
    int Add(std::unique_ptr<TOptionItem> item);
    template <typename Item>
    Item &Add(const QString &name)
    {
        auto item = std::make_unique<Item>();
        item->Name = name;
        Item &ref = *item;
        Add(std::move(item));
        return ref;
    }
    void Clear() { items_.clear(); }
    void Delete(int index);
    int Count() const { return int(items_.size()); }
    TOptionItem &List(int index) const { return *items_.at(size_t(index)); }
    // Assigns into the existing item.
    void SetList(int index, const TOptionItem &item) { List(index).Assign(item); }
    // Appends a copy of every item of `source` (the list is not cleared).
    void Assign(const TOptionList &source);

    void LoadFromStream(TOptionReader &stream) override;
    void SaveToStream(TOptionWriter &stream) const override;
    QByteArray SaveToBytes() const;
    void LoadFromBytes(const QByteArray &bytes);

private:
    std::vector<std::unique_ptr<TOptionItem>> items_;
};

} // namespace zarn::reports

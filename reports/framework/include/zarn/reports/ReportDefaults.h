#pragma once
// Report defaults: what a report dialog's parameter controls are (name,
// caption, kind, choices, default value) and which controls depend on which
// choice, described without creating the dialog, so that an unattended
// caller can offer its own editor for a report's parameters.

#include "zarn/common/TypeSet.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace zarn::reports {

// An owned list of T with the old list's operations.
template <typename T>
class TOwnedList {
public:
    int Add(std::unique_ptr<T> item)
    {
        items_.push_back(std::move(item));
        return Count() - 1;
    }
    void Clear() { items_.clear(); }
    void Delete(int index)
    {
        if (index >= 0 && index < Count())
            items_.erase(items_.begin() + index);
    }
    int Count() const { return int(items_.size()); }
    T &List(int index) const { return *items_.at(size_t(index)); }
    T &Items(int index) const { return List(index); }

private:
    std::vector<std::unique_ptr<T>> items_;
};

class TDefaultItem {
public:
    virtual ~TDefaultItem() = default;
    virtual const char *ClassName() const { return "TDefaultItem"; }

    QString Name; // the control's component name
    QString Caption;
    bool Visible = true;
    bool OnlyMultiLoc = false;  // only where several stock locations are kept
    bool OnlyMultiAcct = false; // only where several accounts are kept
    bool Enabled = true;
};

enum class TOptionalMode { omNone = 0, omVisible = 1, omStates = 2, omEnabled = 3 };

class TOptionalData {
public:
    virtual ~TOptionalData() = default;
};
// The named control is shown or hidden while the owning choice applies.
class TOptionalDataVisible : public TOptionalData {
public:
    QString Name;
    bool Visible = true;
};
class TOptionalDataEnabled : public TOptionalData {
public:
    QString Name;
    bool Enabled = true;
};
// The dependent control takes the settings of Item while the choice applies.
class TOptionalDataProperties : public TOptionalData {
public:
    template <typename Item>
    Item &SetItemClass()
    {
        auto item = std::make_unique<Item>();
        Item &ref = *item;
        Item_ = std::move(item);
        return ref;
    }
    TDefaultItem *Item() const { return Item_.get(); }
    QString ItemClass() const { return Item_ ? QString::fromLatin1(Item_->ClassName()) : QString(); }

private:
    std::unique_ptr<TDefaultItem> Item_;
};

class TOptionalItem {
public:
    // A new mode drops the old data and makes the new mode's.
    void SetMode(TOptionalMode mode);
    TOptionalMode Mode() const { return mode_; }
    TOptionalData *Data() const { return data_.get(); }
    template <typename D>
    D &DataAs() const
    {
        return dynamic_cast<D &>(*data_);
    }

private:
    TOptionalMode mode_ = TOptionalMode::omNone;
    std::unique_ptr<TOptionalData> data_;
};

using TOptionalList = TOwnedList<TOptionalItem>;

class TDefaultItemDateRng : public TDefaultItem {
public:
    const char *ClassName() const override { return "TDefaultItemDateRng"; }
};

class TRGOption {
public:
    int ItemIndex = 0;
    TOptionalList Optionals;
};

class TRGOptionList : public TOwnedList<TRGOption> {
public:
    // The entry of that choice, made and appended when missing.
    int New(int itemIndex);
    TRGOption *OptionByItemIndex(int itemIndex) const;
};

class TDefaultItemRadioGroup : public TDefaultItem {
public:
    const char *ClassName() const override { return "TDefaultItemRadioGroup"; }
    void SetLines(const QStringList &lines) { Lines = lines; }

    QStringList Lines;
    int ItemIndex = 0;
    TRGOptionList Options;
};

class TCheckItem {
public:
    QString Name;
    bool Checked = false;
    int Right = 0;
    bool SecurityCheck = false;
    TOptionalList Optionals;
    bool Visible = true;
};

class TDefaultItemCheckList : public TDefaultItem {
public:
    const char *ClassName() const override { return "TDefaultItemCheckList"; }
    TCheckItem &Add(const QString &name, bool checked);
    // An entry only for users who hold menu right `right`.
    TCheckItem &Add(const QString &name, bool checked, int right);
    int Count() const { return items_.Count(); }
    TCheckItem &List(int index) const { return items_.List(index); }
    void SetList(int index, const TCheckItem &item);
    void Delete(int index) { items_.Delete(index); }
    void Clear() { items_.Clear(); }

private:
    TOwnedList<TCheckItem> items_;
};

enum class TComboMode { cmTable = 0, cmSQL = 1, cmValues = 2 };

struct TTableInfo {
    QString Name, DescField, KeyField, IndexName;
    void Clear() { *this = {}; }
};
struct TSQLInfo {
    QString DescField, KeyField, SQL;
    void Clear() { *this = {}; }
};
class TValueInfo {
public:
    void Add(const QString &key, const QString &desc)
    {
        keys_ << key;
        descs_ << desc;
    }
    QString GetKey(int i) const { return keys_.value(i); }
    QString GetDesc(int i) const { return descs_.value(i); }
    void SetKey(int i, const QString &s) { keys_[i] = s; }
    void SetDesc(int i, const QString &s) { descs_[i] = s; }
    void Delete(int i)
    {
        keys_.removeAt(i);
        descs_.removeAt(i);
    }
    void Clear()
    {
        keys_.clear();
        descs_.clear();
    }
    int GetCount() const { return int(keys_.size()); }

private:
    QStringList keys_, descs_;
};

class TDefaultItemAllCombo : public TDefaultItem {
public:
    const char *ClassName() const override { return "TDefaultItemAllCombo"; }
    // Keeps only the source the mode uses.
    void SetMode(TComboMode mode);
    TComboMode Mode() const { return mode_; }

    TTableInfo TableInfo;
    TSQLInfo SQLInfo;
    TValueInfo ValueInfo;
    bool AllChecked = true;
    QString AllCaption;

private:
    TComboMode mode_ = TComboMode::cmTable;
};

struct TKeyDesc {
    QString Key;
    QString Description;
};

class TKeyList : public TOwnedList<TKeyDesc> {
public:
    int Add(const QString &key, const QString &description)
    {
        return TOwnedList::Add(std::make_unique<TKeyDesc>(TKeyDesc{key, description}));
    }
    void SetList(int index, const TKeyDesc &item) { List(index) = item; }
};

class TDefaultItemAllPick : public TDefaultItem {
public:
    const char *ClassName() const override { return "TDefaultItemAllPick"; }

    int PickOrderIndex = -1;
    QString KeyField;
    bool AllChecked = true;
    int PickFindIndex = -1;
    QString SQL;
    QString DescriptioField;
    TKeyList FindByFields;
    TKeyList OrderByFields;
    TKeyList DisplayFields;
    QString AllCaption;
    QString GroupBySQL;
};

class TDefaultList : public TOwnedList<TDefaultItem> {
public:
    template <typename Item>
    Item &Add(const QString &name, const QString &caption)
    {
        auto item = std::make_unique<Item>();
        item->Name = name;
        item->Caption = caption;
        Item &ref = *item;
        TOwnedList::Add(std::move(item));
        return ref;
    }
    using TOwnedList::Add;
};

// The standard order-entry parameters: date range, date type, document
// type, posted status and the completed option.
enum class TOEStandard { osDate, osDateType, osDocType, osPosted, osOptions };
using TOEStandards = TypeSet<TOEStandard, 5>;
void AddOEStandard(TDefaultList &defaults, const TOEStandards &standard);

} // namespace zarn::reports

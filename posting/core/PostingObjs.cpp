/*
 * Cuts account codes into entity, cost centre and account segments by a borrowed layout, joins
 * them again, and keeps totals that are found or created by key. An account stores the code as set
 * and, beside it, its three segments, so the entity can differ from the one in the code. A weak
 * token tells whether the layout still lives; once it is gone, cutting and joining both give empty
 * text.
 */
#include "zarn/posting/PostingObjs.h"

#include <algorithm>
#include <array>

namespace zarn::posting {

// ---- TAccountInfo -------------------------------------------------------------

TAccountInfo::TAccountInfo(const TAccountInfo &other)
{
    *this = other;
}

// Accounts borrowing this layout stay attached and see the new positions, but segments they have
// already cut are not cut again here.
TAccountInfo &TAccountInfo::operator=(const TAccountInfo &other)
{
    // Everything but the life token, which stays this object's own.
    AcctPos = other.AcctPos;
    AcctLen = other.AcctLen;
    CstCtrPos = other.CstCtrPos;
    CstCtrLen = other.CstCtrLen;
    MaskChar = other.MaskChar;
    EntPos = other.EntPos;
    EntLen = other.EntLen;
    MultiAcct = other.MultiAcct;
    Entity1st = other.Entity1st;
    return *this;
}

QString TAccountInfo::BlankEntity() const
{
    // Length 3 gives "___"; a negative length is treated as zero.
    return QString(qMax<qint16>(0, EntLen), QLatin1Char('_'));
}

QString TAccountInfo::BlankCostCentre() const
{
    return QString(qMax<qint16>(0, CstCtrLen), QLatin1Char('_'));
}

// ---- TAccount -----------------------------------------------------------------

TAccount::TAccount(const TAccountInfo *layout)
    : layout_(layout)
{
    if (layout)
        layoutLife_ = layout->LifeToken();
}

const TAccountInfo *TAccount::AccountInfo() const
{
    // The token is tested before the pointer is handed out, so a destroyed layout reads as none
    // instead of dangling.
    return layout_ && !layoutLife_.expired() ? layout_ : nullptr;
}

QString TAccount::segment(qint16 pos, qint16 len) const
{
    // Layout positions count from 1, `mid` from 0: position 4, length 3 in "01-200-4000" gives
    // "200". A code that is too short gives what is left, or nothing.
    if (!AccountInfo() || pos < 1 || len < 1)
        return {};
    return code_.mid(pos - 1, len);
}

QString TAccount::AcctSegment() const
{
    const TAccountInfo *i = AccountInfo();
    return i ? segment(i->AcctPos, i->AcctLen) : QString();
}

QString TAccount::CstCtrSegment() const
{
    const TAccountInfo *i = AccountInfo();
    return i ? segment(i->CstCtrPos, i->CstCtrLen) : QString();
}

QString TAccount::EntitySegment() const
{
    const TAccountInfo *i = AccountInfo();
    return i ? segment(i->EntPos, i->EntLen) : QString();
}

bool TAccount::placeholderEntity() const
{
    // Looks at the entity inside the code, not at `entity_`, so it still answers true after a real
    // entity has been put in `entity_`.
    return EntitySegment().startsWith(QLatin1Char('E'), Qt::CaseInsensitive);
}

void TAccount::SetCode(const QString &code)
{
    const QString before = acctPart_;
    // The code must be stored before the segments are cut, because the segment methods read it.
    code_ = code;
    entity_ = EntitySegment();
    costCentre_ = CstCtrSegment();
    acctPart_ = AcctSegment();
    keepCodeEntity_ = false;
    if (onChange_)
        onChange_(before, acctPart_);
}

QString TAccount::GetFullCode() const
{
    const TAccountInfo *info = AccountInfo();
    if (!info)
        return {};

    // The code's own entity is used only when `entity_` is not blank filler and the ledger is
    // single-entity, or multi-entity with `keepCodeEntity_` set and no placeholder. With "01" in
    // the code and "02" in `entity_`, a multi-entity layout without that flag gives "02", a
    // single-entity one "01".
    QString entity;
    if (info->MultiAcct && placeholderEntity())
        entity = entity_;
    else if (entity_ == info->BlankEntity() || (info->MultiAcct && !keepCodeEntity_))
        entity = entity_;
    else
        entity = EntitySegment();

    struct Part {
        qint16 pos;
        QString text;
    };
    std::array<Part, 3> parts{{{info->EntPos, entity}, {info->CstCtrPos, costCentre_}, {info->AcctPos, acctPart_}}};
    // Sorting puts equal positions side by side, so comparing neighbours is enough below.
    // Positions 1, 4 and 8 with mask '-' give "01-200-4000".
    std::stable_sort(parts.begin(), parts.end(), [](const Part &a, const Part &b) { return a.pos < b.pos; });
    // Segments must stand at distinct places; a layout that puts two at
    // the same place describes no code.
    if (parts[0].pos == parts[1].pos || parts[1].pos == parts[2].pos)
        return {};
    const QString sep = info->MaskChar.isNull() ? QString() : QString(info->MaskChar);
    return parts[0].text + sep + parts[1].text + sep + parts[2].text;
}

QString TAccount::GetEntity() const
{
    const TAccountInfo *info = AccountInfo();
    // A single-entity layout answers `entity_` here, although GetFullCode may take the entity from
    // the code.
    if (!info || !info->MultiAcct)
        return entity_;
    if (!placeholderEntity() && entity_ != info->BlankEntity() && keepCodeEntity_)
        return EntitySegment();
    return entity_;
}

void TAccount::Clear()
{
    // The layout and the change callback stay, and the callback is not called.
    acctPart_.clear();
    code_.clear();
    costCentre_.clear();
    entity_.clear();
    keepCodeEntity_ = false;
}

void TAccount::Assign(const TAccount &source)
{
    const QString before = acctPart_;
    // Taken through AccountInfo, so an expired layout is copied as none. This object's own
    // callback stays and gets the old and new account segments.
    layout_ = source.AccountInfo();
    layoutLife_ = layout_ ? layout_->LifeToken() : std::weak_ptr<const void>();
    acctPart_ = source.acctPart_;
    code_ = source.code_;
    costCentre_ = source.costCentre_;
    entity_ = source.entity_;
    keepCodeEntity_ = source.keepCodeEntity_;
    if (onChange_)
        onChange_(before, acctPart_);
}

// ---- totals -------------------------------------------------------------------

namespace {

template <typename T, typename Key>
T *findByKey(const std::vector<std::unique_ptr<T>> &items, const QString &key, Key keyOf)
{
    // A linear search for the exact key; case and spaces count.
    for (const auto &item : items)
        if (keyOf(*item) == key)
            return item.get();
    return nullptr;
}

template <typename T>
T *itemAt(const std::vector<std::unique_ptr<T>> &items, int index)
{
    return index >= 0 && index < int(items.size()) ? items[size_t(index)].get() : nullptr;
}

} // namespace

TEntityList::~TEntityList() = default;

std::unique_ptr<TEntityTotal> TEntityList::TotalClass()
{
    return std::make_unique<TEntityTotal>(this);
}

TEntityTotal *TEntityList::Item(int index) const
{
    return itemAt(totals_, index);
}

TEntityTotal *TEntityList::FindOrAdd(const QString &entity)
{
    if (TEntityTotal *t = findByKey(totals_, entity, [](const TEntityTotal &t) { return t.Entity(); }))
        return t;
    auto total = TotalClass();
    total->SetEntity(entity);
    // The list owns the object through a pointer, so totals handed out earlier stay valid when the
    // vector grows.
    totals_.push_back(std::move(total));
    return totals_.back().get();
}

TTaxLine *TTaxLines::FindOrAdd(const QString &taxCode)
{
    if (TTaxLine *t = findByKey(lines_, taxCode, [](const TTaxLine &t) { return t.TaxCode(); }))
        return t;
    auto line = std::make_unique<TTaxLine>();
    // The key must be set, or the next search for this code would miss the line and add a second
    // one.
    line->SetTaxCode(taxCode);
    lines_.push_back(std::move(line));
    return lines_.back().get();
}

TTaxLine *TTaxLines::Item(int index) const
{
    return itemAt(lines_, index);
}

TAccountTotal *TAccountList::FindOrAdd(const QString &account)
{
    if (TAccountTotal *t = findByKey(totals_, account, [](const TAccountTotal &t) { return t.Account(); }))
        return t;
    totals_.push_back(std::make_unique<TAccountTotal>(account));
    return totals_.back().get();
}

TAccountTotal *TAccountList::Item(int index) const
{
    // FindOrAdd appends, so the index follows the order in which accounts were first asked for; an
    // index out of range gives null.
    return itemAt(totals_, index);
}

} // namespace zarn::posting

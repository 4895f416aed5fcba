/*
 * Builds the default settings of report dialogs: radio groups, check lists and combos, plus the
 * dependent settings that a radio choice brings to other controls. AddOEStandard puts together the
 * common order entry set from the pieces here. Each choice owns one TRGOption, whose Optionals
 * hold the settings for the controls that depend on it.
 */
#include "zarn/reports/ReportDefaults.h"

#include "zarn/common/Messages.h"

namespace zarn::reports {

namespace {

QStringList texts(std::initializer_list<int> numbers)
{
    QStringList out;
    for (int n : numbers)
        out << LoadZarnResString(n);
    return out;
}

void fillPostedStatus(TDefaultItemRadioGroup &item)
{
    item.Name = QStringLiteral("rptPostedStatus");
    item.Caption = LoadZarnResString(5276);
    item.SetLines(texts({5277, 5278, 5279}));
    item.ItemIndex = 0;
}

// The first group offers the third line, 5273, only when withPosted is true; otherwise the choices
// are 0 and 1.
void fillDateType(TDefaultItemRadioGroup &item, bool withPosted)
{
    item.Name = QStringLiteral("rptDateType");
    item.Caption = LoadZarnResString(5274);
    item.SetLines(withPosted ? texts({5271, 5272, 5273}) : texts({5271, 5272}));
    item.ItemIndex = 0;
}

void fillOptions(TDefaultItemCheckList &item, bool completedVisible)
{
    item.Name = QStringLiteral("rptOptions");
    item.Caption = LoadZarnResString(5280);
    // The item is always added and only its visibility varies, so its index stays the same.
    item.Add(LoadZarnResString(5281), false).Visible = completedVisible;
}

// A dependent item of choice `choice` whose control takes the settings that
// `fill` gives a default of class Item.
template <typename Item, typename Fill>
void addStates(TRGOptionList &options, int choice, Fill fill)
{
    // New returns the existing option when the choice is already listed, so the posted status and
    // date type dependents of one choice gather in the same option.
    TRGOption &option = options.List(options.New(choice));
    auto dependent = std::make_unique<TOptionalItem>();
    dependent->SetMode(TOptionalMode::omStates);
    fill(dependent->DataAs<TOptionalDataProperties>().SetItemClass<Item>());
    option.Optionals.Add(std::move(dependent));
}

} // namespace

// Changing the mode replaces the data object and loses its settings. Setting the current mode
// again keeps them, so set the mode before filling the data.
void TOptionalItem::SetMode(TOptionalMode mode)
{
    if (mode == mode_)
        return;
    mode_ = mode;
    switch (mode) {
    case TOptionalMode::omNone: data_.reset(); break;
    case TOptionalMode::omVisible: data_ = std::make_unique<TOptionalDataVisible>(); break;
    case TOptionalMode::omStates: data_ = std::make_unique<TOptionalDataProperties>(); break;
    case TOptionalMode::omEnabled: data_ = std::make_unique<TOptionalDataEnabled>(); break;
    }
}

// Returns a position in the list, not the choice number; a choice added twice gives the first
// position again.
int TRGOptionList::New(int itemIndex)
{
    for (int i = 0; i < Count(); ++i)
        if (List(i).ItemIndex == itemIndex)
            return i;
    auto option = std::make_unique<TRGOption>();
    option->ItemIndex = itemIndex;
    return Add(std::move(option));
}

// Returns null when the choice has no dependents listed; the list keeps ownership of the result.
TRGOption *TRGOptionList::OptionByItemIndex(int itemIndex) const
{
    for (int i = 0; i < Count(); ++i)
        if (List(i).ItemIndex == itemIndex)
            return &List(i);
    return nullptr;
}

TCheckItem &TDefaultItemCheckList::Add(const QString &name, bool checked)
{
    auto item = std::make_unique<TCheckItem>();
    item->Name = name;
    item->Checked = checked;
    return items_.List(items_.Add(std::move(item)));
}

// Setting a right also switches the security check on; items added by the other overload get
// neither.
TCheckItem &TDefaultItemCheckList::Add(const QString &name, bool checked, int right)
{
    TCheckItem &item = Add(name, checked);
    item.Right = right;
    item.SecurityCheck = true;
    return item;
}

// Copies name and tick only. Visible, Right and SecurityCheck of the item in the list stay as they
// were.
void TDefaultItemCheckList::SetList(int index, const TCheckItem &item)
{
    List(index).Name = item.Name;
    List(index).Checked = item.Checked;
}

// Clears the details of the modes not chosen, so at most one set remains. Choosing the same mode
// again keeps its details.
void TDefaultItemAllCombo::SetMode(TComboMode mode)
{
    mode_ = mode;
    if (mode != TComboMode::cmTable)
        TableInfo.Clear();
    if (mode != TComboMode::cmSQL)
        SQLInfo.Clear();
    if (mode != TComboMode::cmValues)
        ValueInfo.Clear();
}

// The order of the tests fixes the order of the defaults: date range, date type, document type,
// posted status, options.
void AddOEStandard(TDefaultList &defaults, const TOEStandards &standard)
{
    using enum TOEStandard;
    if (standard.contains(osDate))
        defaults.Add<TDefaultItemDateRng>(QStringLiteral("rptDateRange"), QStringLiteral("Date Range"));
    if (standard.contains(osDateType))
        fillDateType(defaults.Add<TDefaultItemRadioGroup>(QString(), QString()), true);
    if (standard.contains(osDocType)) {
        auto &docType = defaults.Add<TDefaultItemRadioGroup>(QStringLiteral("rptDocType"), LoadZarnResString(5275));
        docType.SetLines(texts({5282, 5283, 5284}));
        docType.ItemIndex = 0;
        for (int choice = 0; choice <= 2; ++choice) {
            if (standard.contains(osPosted))
                addStates<TDefaultItemRadioGroup>(docType.Options, choice, [choice](TDefaultItemRadioGroup &item) {
                    fillPostedStatus(item);
                    // Posted status can be set only for document choice 0; choices 1 and 2 disable
                    // it and put it back to its first line.
                    item.Enabled = choice == 0;
                });
            if (standard.contains(osDateType))
                addStates<TDefaultItemRadioGroup>(docType.Options, choice, [choice](TDefaultItemRadioGroup &item) {
                    // Choice 0 gets the date type with three lines; choices 1 and 2 get two.
                    fillDateType(item, choice == 0);
                });
        }
    }
    if (standard.contains(osPosted)) {
        auto &posted = defaults.Add<TDefaultItemRadioGroup>(QString(), QString());
        fillPostedStatus(posted);
        if (standard.contains(osOptions))
            for (int choice = 0; choice <= 2; ++choice)
                addStates<TDefaultItemCheckList>(posted.Options, choice, [choice](TDefaultItemCheckList &item) {
                    // The option shows only for posted choice 2. The group starts at 0, which is
                    // why the check list itself is added hidden below.
                    fillOptions(item, choice == 2);
                });
    }
    if (standard.contains(osOptions))
        fillOptions(defaults.Add<TDefaultItemCheckList>(QString(), QString()), false);
}

} // namespace zarn::reports

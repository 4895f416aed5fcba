#pragma once
// The pick-form base for choosing several rows: a tick column toggled by a
// double click or the space bar, All and None on the grid's menu, and OK only
// while a row is ticked. Ticks belong to the open result: every re-query
// forgets them.

#include "zarn/picklists/DocPickBase.h"
#include "zarn/picklists/Lists.h"

#include <QStringList>

class QMenu;

namespace zarn::picklists {

class TDocPickMultiBase : public TDocPickBase {
    Q_OBJECT
public:
    ~TDocPickMultiBase() override;

    // Ticks or unticks the current row; nothing on an empty list.
    void ToggleCurrent();
    void mniAllClick();
    void mniNoneClick();
    bool IsTicked() const; // the current row
    int TickedCount() const { return TickedRecNos->Count(); }

    // Adds the value of Field of every ticked row, in the list's order.
    void AddTickedKeys(const QString &field, QStringList &list);
    void AddTickedKeys(const QString &field, TIntegerList &list);

    // A script's `pick <key>` ticks the row with that key.
    bool selectKey(const QString &key) override;

    QMenu *popAllNone;
    QAction *mniAll;
    QAction *mniNone;

protected:
    explicit TDocPickMultiBase(db::ConnectionPtr conn);

    bool actOKUpdate() const override;
    void dbgAvailDblClick() override;
    bool CellTicked(int row, int column) const override;

    // Positions (bookmarks) of the ticked rows of the open result.
    std::unique_ptr<TIntegerList> TickedRecNos;

private:
    template <typename Add>
    void ForEachTicked(Add add);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void TicksChanged();
};

} // namespace zarn::picklists

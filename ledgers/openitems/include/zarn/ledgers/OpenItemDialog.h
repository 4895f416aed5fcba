#pragma once
// The parts the open-item dialogs share: the dialog itself, its button
// column and the grid of open items (date, amount, balance, invoice number,
// then the mark, the one column a user edits).

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QPushButton;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace zarn::ledgers {

inline constexpr int kMarkColumn = 4;

// A dialog whose controls go quiet as it goes, so that an edit's leaving
// signal never reaches rules already gone.
class TOpenItemDialog : public QDialog {
public:
    using QDialog::QDialog;
    ~TOpenItemDialog() override;
};

// The buttons down the dialog's right side, in the order added, the
// captions by message number; none is a default button.
class TButtonColumn {
public:
    explicit TButtonColumn(QDialog *dialog);

    QPushButton *Add(const char *name, int caption);
    // Pick: off, and never taking the focus from the edit it picks for; on
    // while `picksFor` says so of the control that has the focus.
    QPushButton *AddPick(std::function<bool(QWidget *)> picksFor);
    // Help, off, last, with the room below it.
    QPushButton *AddHelp();
    QVBoxLayout *Layout() const { return layout_; }

private:
    QDialog *dialog_;
    QVBoxLayout *layout_;
};

// A grid of open items in `parent`, named `name` and for a screen reader
// `accessibleName`, its mark column titled `markTitle`.
QTableWidget *OpenItemGrid(QWidget *parent, const QString &name, const QString &accessibleName,
                           const QString &markTitle);
// One line a row of cells, only the mark editable; the date centred, the
// rest to the right.
void FillOpenItemGrid(QTableWidget *grid, const std::vector<QStringList> &rows);

} // namespace zarn::ledgers

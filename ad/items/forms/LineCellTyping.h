#pragma once
// Typing straight into the cells of a lines grid, checked and stored by
// the window's rules.

#include "KitFormParts.h"
#include "zarn/ui/Prompt.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace zarn::ad::kitparts {

// Typing straight into a lines grid: a printable key or F2 on a cell of one
// of `fields` opens an editor over the cell (a choice list where `choices`
// gives entries for the field). Leaving it (Enter, Tab, a click elsewhere)
// hands the text to `leave`, which checks it and stores the line through the
// rules, or throws; a refusal is shown and the editor stays on the cell with
// what was typed. Escape drops the typing, and `escape` is asked whether the
// row itself goes (the new row being typed does).
class CellTyping : public QObject {
public:
    using Leave = std::function<void(const QString &field, const QString &text)>;
    using Allowed = std::function<bool(const QString &field)>;
    // Code and text of each entry of a choice cell; none: a typed cell.
    using Choices = std::function<QList<std::pair<QString, QString>>(const QString &field)>;
    using Escape = std::function<bool()>;

    CellTyping(ui::DBGrid &grid, QStringList fields, QObject *owner, Leave leave, Allowed allowed = {})
        : QObject(owner), grid_(grid), fields_(std::move(fields)), leave_(std::move(leave)), allowed_(std::move(allowed))
    {
        grid_.installEventFilter(this);
    }

    Choices choices;
    Escape escape;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &grid_ && event->type() == QEvent::KeyPress && !editor_) {
            auto *key = static_cast<QKeyEvent *>(event);
            const QString text = key->text();
            const bool printable = !text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier);
            if ((printable || key->key() == Qt::Key_F2) && listed()) {
                // A cell that may not be typed now takes the key and does nothing.
                if (!allowed_ || allowed_(currentField()))
                    open(printable ? text : grid_.currentIndex().data(Qt::DisplayRole).toString().trimmed());
                return true;
            }
            if (key->key() == Qt::Key_Escape && escape && escape())
                return true;
        }
        if (watched == editor_ && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Escape) {
                drop();
                if (escape)
                    escape();
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
                // Taken: Enter then moves on as it does on the grid.
                if (finish() && key != Qt::Key_Tab) {
                    QKeyEvent again(QEvent::KeyPress, key, Qt::NoModifier);
                    QCoreApplication::sendEvent(&grid_, &again);
                }
                return true;
            }
        }
        // A choice list's own popup is no leaving.
        if (watched == editor_ && event->type() == QEvent::FocusOut && !busy_ &&
            static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, [this] {
                if (editor_ && !editor_->hasFocus() && !busy_ && !popupShown())
                    finish();
            });
        return QObject::eventFilter(watched, event);
    }

private:
    QString currentField() const
    {
        return fieldAtColumn(grid_, grid_.currentIndex().column());
    }

    bool listed() const
    {
        if (!grid_.currentIndex().isValid() || !grid_.dataSetModel() || grid_.dataSetModel()->rowCount() == 0)
            return false;
        const QString field = currentField();
        return std::any_of(fields_.begin(), fields_.end(),
                           [&](const QString &f) { return f.compare(field, Qt::CaseInsensitive) == 0; });
    }

    bool popupShown() const
    {
        auto *box = qobject_cast<QComboBox *>(editor_.data());
        return box && box->view() && box->view()->isVisible();
    }

    QString editorText() const
    {
        if (auto *box = qobject_cast<QComboBox *>(editor_.data()))
            return box->currentData().toString();
        return static_cast<QLineEdit *>(editor_.data())->text();
    }

    void open(const QString &start)
    {
        field_ = currentField();
        column_ = grid_.currentIndex().column();
        original_ = grid_.currentIndex().data(Qt::DisplayRole).toString().trimmed();
        const auto entries = choices ? choices(field_) : QList<std::pair<QString, QString>>{};
        if (entries.isEmpty()) {
            auto *edit = new QLineEdit(grid_.viewport());
            edit->setText(start);
            editor_ = edit;
        } else {
            // The key typed chooses the first entry whose code starts with it.
            auto *box = new QComboBox(grid_.viewport());
            for (const auto &[code, text] : entries)
                box->addItem(code.trimmed() + L(" - ") + text.trimmed(), code);
            int at = -1;
            for (int i = 0; i < box->count() && at < 0; ++i)
                if (box->itemData(i).toString().trimmed().startsWith(start.trimmed(), Qt::CaseInsensitive))
                    at = i;
            box->setCurrentIndex(std::max(at, 0));
            editor_ = box;
        }
        editor_->setObjectName(QStringLiteral("edCell"));
        QRect cell = grid_.visualRect(grid_.currentIndex());
        if (!entries.isEmpty())
            cell.setWidth(std::max(cell.width(), 160));
        editor_->setGeometry(cell);
        editor_->installEventFilter(this);
        editor_->show();
        editor_->setFocus();
    }

    // True when the text was stored or left as it was.
    bool finish()
    {
        if (!editor_ || busy_)
            return false;
        const QString text = editorText();
        if (text.trimmed() == original_) {
            drop();
            return true;
        }
        busy_ = true;
        const bool taken = ui::runGuarded([&] { leave_(field_, text); });
        busy_ = false;
        if (!taken) {
            if (editor_) {
                editor_->setFocus();
                if (auto *edit = qobject_cast<QLineEdit *>(editor_.data()))
                    edit->selectAll();
            }
            return false;
        }
        drop();
        return true;
    }

    void drop()
    {
        if (editor_) {
            editor_->removeEventFilter(this);
            editor_->setObjectName(QString()); // gone, though deleted later
            editor_->hide();
            editor_->deleteLater();
            editor_ = nullptr;
        }
        const int row = grid_.currentIndex().isValid() ? grid_.currentIndex().row() : 0;
        if (grid_.model() && row < grid_.model()->rowCount())
            grid_.setCurrentIndex(grid_.model()->index(row, column_));
        grid_.setFocus();
    }

    ui::DBGrid &grid_;
    QStringList fields_;
    Leave leave_;
    Allowed allowed_;
    QPointer<QWidget> editor_;
    QString field_;
    QString original_;
    int column_ = 0;
    bool busy_ = false;
};

} // namespace zarn::ad::kitparts

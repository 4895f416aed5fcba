#pragma once
// The user at a ledger program, as a posting racer (see Racers.h) plays him:
// Yes to the posting's confirmation (held, when asked, until the test's next
// line, after saying "asked"), OK to everything else; it remembers what was
// shown: a message box by its number and text, the posting window by its
// last log line.

#include "zarn/test/RacerProgram.h"
#include "zarn/ui/Prompt.h"

#include <QDialog>
#include <QAbstractItemModel>
#include <QListView>
#include <QSet>
#include <iostream>
#include <string>

namespace zarn::test {

class PostingRacerPrompter : public ui::Prompter {
public:
    // `confirmations`: the message numbers of the postings' questions.
    PostingRacerPrompter(bool hold, QSet<int> confirmations) : hold_(hold), confirmations_(std::move(confirmations)) {}
    QStringList shown;

protected:
    ui::Button doMessage(ui::MessageKind, int number, const QString &text, ui::Buttons) override
    {
        if (confirmations_.contains(number)) {
            if (hold_) {
                say(QStringLiteral("asked"));
                std::string go;
                std::getline(std::cin, go);
            }
            return ui::Button::Yes;
        }
        shown << QStringLiteral("%1 %2").arg(number).arg(text);
        return ui::Button::Ok;
    }
    std::optional<QString> doInputText(int, const QString &caption, const QString &, const QString &) override
    {
        shown << QStringLiteral("input ") + caption;
        return std::nullopt;
    }
    std::optional<QString> doInputPassword(int, const QString &caption, const QString &) override
    {
        shown << QStringLiteral("password ") + caption;
        return std::nullopt;
    }
    std::optional<QDate> doPickDate(const QString &caption, const QDate &) override
    {
        shown << QStringLiteral("date ") + caption;
        return std::nullopt;
    }
    std::optional<QString> doOpenFile(const QString &caption, const QString &, const QString &) override
    {
        shown << QStringLiteral("file ") + caption;
        return std::nullopt;
    }
    std::optional<QString> doSaveFile(const QString &caption, const QString &, const QString &) override
    {
        shown << QStringLiteral("file ") + caption;
        return std::nullopt;
    }
    // The posting window stays open after an error: its last log line is
    // what went wrong.
    int doRunModal(QDialog &dialog) override
    {
        const auto *log = dialog.findChild<QListView *>(QStringLiteral("lbLog"));
        const int rows = log ? log->model()->rowCount() : 0;
        const QString last = rows > 0 ? log->model()->index(rows - 1, 0).data().toString() : QString();
        shown << QStringLiteral("window ") + last;
        return QDialog::Accepted;
    }

private:
    bool hold_;
    QSet<int> confirmations_;
};

} // namespace zarn::test

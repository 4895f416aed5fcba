#pragma once
// The bench's answers to a posting's questions. A posting window left open
// for its user (an error, or a document passed over) has no scripted answer;
// rather than end the program at that question, the run ends with what the
// window says, so that why it stopped is not lost.

#include "zarn/ui/Prompt.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QListView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace zarn::bench {

class PostingPrompter : public ui::ScriptedPrompter {
public:
    using ui::ScriptedPrompter::ScriptedPrompter;

protected:
    int doRunModal(QDialog &dialog) override
    {
        if (remaining() > 0)
            return ui::ScriptedPrompter::doRunModal(dialog);
        report(dialog);
        std::exit(1);
    }

private:
    static void report(QDialog &dialog)
    {
        dialog.show();
        QCoreApplication::processEvents();
        std::fprintf(stderr, "the run stopped at the window \"%s\", waiting for its user:\n",
                     qPrintable(dialog.windowTitle()));
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            if (label->isVisible() && !label->text().trimmed().isEmpty())
                std::fprintf(stderr, "  %s\n", qPrintable(label->text().simplified()));
        // The log's head: what was passed over is listed first, and the
        // labels above name the first error.
        constexpr int kShownRows = 20;
        for (const QListView *list : dialog.findChildren<QListView *>()) {
            const QAbstractItemModel *model = list->model();
            const int rows = model ? model->rowCount() : 0;
            for (int row = 0; row < std::min(rows, kShownRows); ++row)
                std::fprintf(stderr, "  | %s\n", qPrintable(model->index(row, 0).data().toString()));
            if (rows > kShownRows)
                std::fprintf(stderr, "  | ... and %d more lines\n", rows - kShownRows);
        }
        std::fflush(stderr);
    }
};

} // namespace zarn::bench

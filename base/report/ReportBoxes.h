#pragma once
// Scoped use of the program's feedback boxes while a report output works:
// the please-wait box with an hourglass, the status box with Cancel that the
// page loops poll, and the progress box of the spreadsheet output. Polling is
// spaced out, so that long outputs do not spend their time in the event loop.

#include <QElapsedTimer>
#include <QString>

namespace zarn::reportdetail {

class PleaseWaitScope {
public:
    explicit PleaseWaitScope(const QString &message);
    ~PleaseWaitScope();
    PleaseWaitScope(const PleaseWaitScope &) = delete;
    PleaseWaitScope &operator=(const PleaseWaitScope &) = delete;
};

// The status box with Cancel, closed when the object goes.
class StatusBox {
public:
    explicit StatusBox(const QString &caption);
    ~StatusBox();
    StatusBox(const StatusBox &) = delete;
    StatusBox &operator=(const StatusBox &) = delete;

    void setText(const QString &text);
    // Raises the "Cancelled" error once Cancel was pressed.
    void throwIfCancelled();

private:
    QElapsedTimer sincePoll_;
};

// The progress box with Cancel, closed when the object goes. The gauge takes
// at most 65535 steps; larger counts are scaled to fit.
class WorkingScope {
public:
    WorkingScope(const QString &caption, int maximum);
    ~WorkingScope();
    WorkingScope(const WorkingScope &) = delete;
    WorkingScope &operator=(const WorkingScope &) = delete;

    // Moves the gauge; true once Cancel was pressed.
    bool update(int position);

private:
    int maximum_;
    int scaledMaximum_;
    QElapsedTimer sincePoll_;
};

} // namespace zarn::reportdetail

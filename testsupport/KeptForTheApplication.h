#pragma once
// What a test process keeps from one test to the next: made on the
// application's main thread when first asked for, and let go when the
// application ends (a database session must close while Qt's database
// registry still exists).

#include <QCoreApplication>
#include <QThread>
#include <memory>

namespace zarn::test {

// One kept T per process.
template <class T>
class KeptForTheApplication {
public:
    // The T kept, made by `make` when there is none or when `fits` refuses
    // the one kept; on another thread, or with no application, a new one for
    // the caller alone (a database session is bound to the thread that
    // opened it).
    template <class Fits, class Make>
    static std::shared_ptr<T> get(Fits fits, Make make)
    {
        const QCoreApplication *app = QCoreApplication::instance();
        if (!app || QThread::currentThread() != app->thread())
            return make();
        if (kept_ && fits(*kept_))
            return kept_;
        if (!kept_)
            qAddPostRoutine(release);
        kept_.reset();
        kept_ = make();
        return kept_;
    }

private:
    static void release() { kept_.reset(); }
    static inline std::shared_ptr<T> kept_;
};

} // namespace zarn::test

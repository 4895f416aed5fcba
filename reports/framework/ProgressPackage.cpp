/*
 * Runs one SQL statement with an optional progress window, tracked by id in a single shared
 * TProgressManager. TProgressThread starts no thread of its own: Resume queues Execute on the
 * event loop, where the statement blocks until it ends. CallBackUpdateProgress moves the window's
 * bar in the meantime.
 */
#include "zarn/reports/ProgressPackage.h"

#include "zarn/db/Errors.h"

#include <QApplication>
#include <QTimer>
#include <atomic>

namespace zarn::reports {

TfrmProgress_Package *ShowProgress(const QString &caption)
{
    auto *form = new TfrmProgress_Package(caption);
    form->show();
    return form;
}

void TProgressManager::NewForm(int id)
{
    const QMutexLocker lock(&lock_);
    if (forms_.contains(id))
        return;
    forms_.insert(id, ShowProgress(QString()));
}

void TProgressManager::RemoveForm(int id)
{
    TfrmProgress_Package *form = nullptr;
    {
        const QMutexLocker lock(&lock_);
        // Taken out under the lock but deleted after it is released, so the form's destructor does
        // not run with the lock held. An unknown id yields null, which makes a second removal
        // harmless.
        form = forms_.take(id);
    }
    delete form;
}

TfrmProgress_Package *TProgressManager::ProgRec(int id)
{
    const QMutexLocker lock(&lock_);
    return forms_.value(id);
}

void TProgressManager::UpdateProgress(int id, int pos)
{
    const QMutexLocker lock(&lock_);
    if (TfrmProgress_Package *form = forms_.value(id))
        form->UpdateProgress(pos);
}

TProgressManager &ProgressManager()
{
    static TProgressManager manager;
    return manager;
}

int CallBackUpdateProgress(int percent, int callbackId)
{
    ProgressManager().UpdateProgress(callbackId, percent);
    // Lets the window repaint while the statement holds up the event loop.
    QCoreApplication::processEvents();
    return 0;
}

namespace {

int nextId()
{
    static std::atomic<int> id{0};
    // Ids start at 1 and are not reused until the counter wraps.
    return ++id;
}

} // namespace

TProgressThread::TProgressThread(const QString &sql, db::ConnectionPtr connection, bool showProgress)
    : TProgressThread(sql, {}, std::move(connection), showProgress)
{
}

TProgressThread::TProgressThread(const QString &sql, const db::Params &params, db::ConnectionPtr connection,
                                 bool showProgress)
    : sql_(sql), params_(params), connection_(std::move(connection)), showProgress_(showProgress), id_(nextId())
{
    if (showProgress_)
        ProgressManager().NewForm(id_);
}

TProgressThread::~TProgressThread()
{
    ProgressManager().RemoveForm(id_);
}

void TProgressThread::Resume()
{
    QTimer::singleShot(0, this, [this] {
        Execute();
        if (OnTerminate)
            OnTerminate(*this);
        // The object deletes itself, so create it with new and do not touch it after OnTerminate.
        deleteLater();
    });
}

void TProgressThread::Execute()
{
    try {
        if (!connection_)
            throw db::DbError(QStringLiteral("The connection is closed."));
        connection_->execute(sql_, params_);
    } catch (const db::DbError &e) {
        errorText_ = e.message();
        errorCode_ = e.code();
    } catch (const std::exception &e) {
        errorText_ = QString::fromLocal8Bit(e.what());
        errorCode_ = 0;
    }
    // Errors are kept and reported here, not thrown. The window is still up while OnError runs.
    if (!errorText_.isEmpty() && OnError)
        OnError(*this);
    if (showProgress_)
        ProgressManager().RemoveForm(id_);
}

} // namespace zarn::reports

/*
 * Swaps XDG_CONFIG_HOME for a temporary folder while the object lives, then restores the saved
 * value.
 */
#pragma once
// Points the settings file at a scratch folder for one test.

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

class ScopedConfigHome {
public:
    ScopedConfigHome() : had_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")), saved_(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
    }
    ~ScopedConfigHome()
    {
        // An empty saved value could mean unset or set to nothing; had_ tells which.
        if (had_)
            qputenv("XDG_CONFIG_HOME", saved_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    bool had_;
    QByteArray saved_;
};

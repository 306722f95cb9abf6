#pragma once

#include "common/office_docs.h"
#include "common/office_env.h"
#include "platform/automation/uno_provider.h"
#include "platform/system/regional.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// A regional setting as a user's: the C library's locale definition generated
// into a folder of the test's own (LOCPATH, so nothing system-wide is needed),
// LANG and LC_ALL naming it, the program's start-up separators taken from it,
// and a fresh office of its own started in it. Everything goes back at the end.
namespace regional_env {

class Setting {
public:
    // `name` as "fr_FR"; call ready() after construction (gtest assertions).
    explicit Setting(const QString &name) : name_(name) {}

    void ready() {
        ASSERT_TRUE(locales_.isValid());
        const QString locale = name_ + QStringLiteral(".UTF-8");
        QProcess localedef;
        localedef.setProcessChannelMode(QProcess::MergedChannels);
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-i"), name_, QStringLiteral("-f"), QStringLiteral("UTF-8"),
                         QDir(locales_.path()).filePath(locale)});
        ASSERT_TRUE(localedef.waitForStarted(60000)) << "localedef missing: package locales";
        if (!localedef.waitForFinished(120000)) {
            localedef.kill();
            localedef.waitForFinished(10000);
            FAIL() << "localedef " << name_.toStdString() << " did not end";
        }
        // Warnings end it with 1; the definition is there all the same.
        ASSERT_TRUE(QDir(locales_.path()).exists(locale))
            << "localedef " << name_.toStdString() << ": " << localedef.readAll().toStdString();
        for (const char *var : {"LANG", "LC_ALL", "LOCPATH"})
            saved_.push_back({var, qEnvironmentVariableIsSet(var), qgetenv(var)});
        qputenv("LOCPATH", QFile::encodeName(locales_.path()));
        qputenv("LANG", locale.toUtf8());
        qputenv("LC_ALL", locale.toUtf8());
        separators_ = Regional::process_settings();
        // As the program takes them at its start in this setting.
        Regional::process_settings() = Regional::system_settings();
        ASSERT_TRUE(profile_.isValid());
        ASSERT_NO_FATAL_FAILURE(
            office_env::use_own_office(profile_.path(), QStringLiteral("quarvel-test-regional-%1").arg(name_)));
    }

    ~Setting() {
        end_office();
        Regional::process_settings() = separators_;
        for (const Saved &s : saved_) {
            if (s.set)
                qputenv(s.var, s.value);
            else
                qunsetenv(s.var);
        }
        Uno::disconnect();
        if (office_env::available())
            office_env::use();
    }

private:
    static void end_office() {
        if (Uno::office_pid() == 0)
            Uno::disconnect();
        else
            office_env::end_own_office();
    }

    struct Saved {
        const char *var;
        bool set;
        QByteArray value;
    };
    QString name_;
    QTemporaryDir locales_;
    QTemporaryDir profile_;
    std::vector<Saved> saved_;
    Regional::Separators separators_{};
};

}  // namespace regional_env

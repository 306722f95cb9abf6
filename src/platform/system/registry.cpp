#include "platform/system/registry.h"

#include "platform/automation/uno_provider.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>

namespace Registry {

namespace {

const char *root_name(Root r) {
    switch (r) {
    case Root::HKEY_CLASSES_ROOT: return "HKEY_CLASSES_ROOT";
    case Root::HKEY_CURRENT_USER: return "HKEY_CURRENT_USER";
    case Root::HKEY_LOCAL_MACHINE: return "HKEY_LOCAL_MACHINE";
    case Root::HKEY_USERS: return "HKEY_USERS";
    case Root::HKEY_CURRENT_CONFIG: return "HKEY_CURRENT_CONFIG";
    }
    return "";
}

QString normalised(QString path) {
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (path.contains(QLatin1String("\\\\")))
        path.replace(QLatin1String("\\\\"), QLatin1String("\\"));
    while (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    // The short root names of exported files mean the same keys.
    static const std::pair<const char *, const char *> shorts[] = {
        {"HKCR", "HKEY_CLASSES_ROOT"}, {"HKCU", "HKEY_CURRENT_USER"},
        {"HKLM", "HKEY_LOCAL_MACHINE"}, {"HKU", "HKEY_USERS"}, {"HKCC", "HKEY_CURRENT_CONFIG"}};
    const QString first = path.section(QLatin1Char('\\'), 0, 0);
    for (const auto &[s, l] : shorts)
        if (first.compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
            path = QLatin1String(l) + path.mid(first.size());
    return path.toLower();
}

QString unquoted(QString s) {
    s = s.trimmed();
    if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
        s = s.mid(1, s.size() - 2);
    return s;
}

}  // namespace

ERegistryException::ERegistryException(const QString &msg)
    : std::runtime_error(msg.toStdString()) {}

QString registry_file() {
    const QString env = qEnvironmentVariable("QUARVEL_REGISTRY");
    if (!env.isEmpty())
        return env;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/quarvel/registry.ini");
}

bool office_installed() {
    const QFileInfo exe(Uno::options().soffice);
    return exe.isFile() && exe.isExecutable();
}

TRegistry::TRegistry(unsigned access) : access_(access) {}

void TRegistry::load() {
    if (loaded_)
        return;
    keys_.clear();
    if (office_installed())
        keys_[normalised(QStringLiteral("HKEY_CLASSES_ROOT\\Excel.Application\\CurVer"))]
            .insert(QString(), QStringLiteral("Excel.Application.16"));

    const QString name = registry_file();
    const bool named = !qEnvironmentVariableIsEmpty("QUARVEL_REGISTRY");
    QFile file(name);
    if (!file.exists()) {
        // The configuration folder's file is optional; a file named on purpose is not.
        if (named)
            throw ERegistryException(
                QStringLiteral("Registry-Datei %1 nicht gefunden").arg(name));
        loaded_ = true;
        return;
    }
    // A few keys fit in a few lines: a huge file is a wrong file, and reading
    // it would hold the window and take memory for nothing.
    constexpr qint64 largest = 1024 * 1024;
    if (file.size() > largest)
        throw ERegistryException(QStringLiteral("Registry-Datei %1 ist größer als 1 MB (%2 Bytes)")
                                     .arg(name).arg(file.size()));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw ERegistryException(QStringLiteral("Registry-Datei %1 nicht lesbar: %2")
                                     .arg(name, file.errorString()));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QString section;
    bool deleted = false;
    for (int lineno = 1; !in.atEnd(); ++lineno) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        auto bad = [&] {
            return ERegistryException(QStringLiteral("Registry-Datei %1, Zeile %2 nicht verständlich: %3")
                                          .arg(name).arg(lineno).arg(line));
        };
        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')))
                throw bad();
            QString path = line.mid(1, line.size() - 2).trimmed();
            deleted = path.startsWith(QLatin1Char('-'));
            if (deleted)
                path.remove(0, 1);
            section = normalised(path);
            if (section.isEmpty())
                throw bad();
            if (deleted) {
                for (auto it = keys_.begin(); it != keys_.end();)
                    if (it.key() == section || it.key().startsWith(section + QLatin1Char('\\')))
                        it = keys_.erase(it);
                    else
                        ++it;
            } else {
                keys_[section];
            }
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || section.isEmpty() || deleted)
            throw bad();
        QString valueName = unquoted(line.left(eq));
        if (valueName == QLatin1String("@"))
            valueName.clear();
        const QString raw = line.mid(eq + 1).trimmed();
        if (raw == QLatin1String("-"))
            keys_[section].remove(valueName.toLower());
        else
            keys_[section].insert(valueName.toLower(), unquoted(raw));
    }
    loaded_ = true;
}

QString TRegistry::full(const QString &key) const {
    return normalised(QLatin1String(root_name(RootKey)) + QLatin1Char('\\') + key);
}

bool TRegistry::KeyExists(const QString &key) {
    load();
    const QString path = full(key);
    if (keys_.contains(path))
        return true;
    for (auto it = keys_.constBegin(); it != keys_.constEnd(); ++it)
        if (it.key().startsWith(path + QLatin1Char('\\')))
            return true;
    return false;
}

bool TRegistry::OpenKey(const QString &key, bool CanCreate) {
    CloseKey();
    if (!KeyExists(key))
        return false;
    current_ = full(key);
    open_ = true;
    return true;
}

void TRegistry::CloseKey() {
    open_ = false;
    current_.clear();
}

bool TRegistry::ValueExists(const QString &name) const {
    return open_ && keys_.value(current_).contains(name.toLower());
}

QString TRegistry::ReadString(const QString &name) const {
    if (!open_)
        return QString();
    return keys_.value(current_).value(name.toLower());
}

}  // namespace Registry

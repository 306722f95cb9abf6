#include "common/print_qt.h"
#include "platform/system/registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Registry;

namespace {

// Sets an environment variable for one test and restores it afterwards.
class Env {
public:
    Env(const char *name, const QByteArray &value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~Env() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char *name_;
    bool had_;
    QByteArray old_;
};

class RegistryTest : public ::testing::Test {
protected:
    void write(const QString &content) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content.toUtf8());
    }
    QString read(const QString &key, const QString &name = QString()) {
        TRegistry reg(KEY_READ);
        reg.RootKey = Root::HKEY_CLASSES_ROOT;
        if (!reg.OpenKey(key, false))
            return QStringLiteral("<kein Schlüssel>");
        if (!reg.ValueExists(name))
            return QStringLiteral("<kein Wert>");
        return reg.ReadString(name);
    }
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("registry.ini"));
    Env env{"QUARVEL_REGISTRY", file.toLocal8Bit()};
};

}  // namespace

TEST_F(RegistryTest, built_in_excel_key_changed_added_and_deleted_by_the_file) {
    write(QString());
    ASSERT_TRUE(office_installed());
    EXPECT_EQ(read("Excel.Application\\CurVer"), "Excel.Application.16");
    EXPECT_EQ(read("excel.application\\curver"), "Excel.Application.16");
    EXPECT_EQ(read("Excel.Application"), "<kein Wert>");  // parent key exists, holds nothing

    write("; test registry\n"
          "[HKEY_CLASSES_ROOT\\Excel.Application\\CurVer]\n"
          "@=\"Excel.Application.11\"\n"
          "\"Extra\"=eins\n"
          "[HKCR\\Word.Application\\CurVer]\n"
          "@=Word.Application.9\n");
    EXPECT_EQ(read("Excel.Application\\CurVer"), "Excel.Application.11");
    EXPECT_EQ(read("Excel.Application\\CurVer", "extra"), "eins");
    EXPECT_EQ(read("Word.Application\\CurVer"), "Word.Application.9");

    write("[-HKEY_CLASSES_ROOT\\Excel.Application]\n");
    EXPECT_EQ(read("Excel.Application\\CurVer"), "<kein Schlüssel>");
    EXPECT_EQ(read("Excel.Application"), "<kein Schlüssel>");

    write("[HKEY_CLASSES_ROOT\\Excel.Application\\CurVer]\n@=-\n");
    EXPECT_EQ(read("Excel.Application\\CurVer"), "<kein Wert>");
}

TEST_F(RegistryTest, other_roots_are_separate) {
    write("[HKEY_CURRENT_USER\\Software\\Quarvel]\nName=x\n");
    TRegistry reg;
    EXPECT_EQ(reg.Access(), KEY_READ);
    reg.RootKey = Root::HKEY_CURRENT_USER;
    ASSERT_TRUE(reg.OpenKey("Software\\Quarvel", false));
    EXPECT_EQ(reg.ReadString("Name"), "x");
    reg.RootKey = Root::HKEY_LOCAL_MACHINE;
    EXPECT_FALSE(reg.OpenKey("Software\\Quarvel", false));
    // Nothing can be created: a missing key stays missing.
    EXPECT_FALSE(reg.OpenKey("Software\\Neu", true));
    EXPECT_EQ(reg.ReadString("Name"), "");
}

TEST_F(RegistryTest, unusable_file_raises) {
    struct Row {
        const char *name;
        QString content;
    };
    const Row rows[] = {
        {"value_outside_a_key", "Name=1\n"},
        {"line_without_equals", "[HKCR\\A]\nkein Wert\n"},
        {"open_bracket", "[HKCR\\A\n"},
        {"value_under_a_deleted_key", "[-HKCR\\A]\n@=1\n"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        write(row.content);
        TRegistry reg;
        reg.RootKey = Root::HKEY_CLASSES_ROOT;
        EXPECT_THROW(reg.OpenKey("A", false), ERegistryException);
    }
    QFile::remove(file);
    TRegistry reg;
    try {
        reg.OpenKey("A", false);
        FAIL() << "no error for a missing registry file";
    } catch (const ERegistryException &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("nicht gefunden"));
    }
}

TEST(RegistryConfigFolder, file_in_the_configuration_folder_when_none_is_named) {
    QTemporaryDir config;
    Env named("QUARVEL_REGISTRY", QByteArray());
    qunsetenv("QUARVEL_REGISTRY");
    Env xdg("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    EXPECT_EQ(registry_file(), config.path() + "/quarvel/registry.ini");
    TRegistry reg;
    reg.RootKey = Root::HKEY_CLASSES_ROOT;
    ASSERT_TRUE(reg.OpenKey("Excel.Application\\CurVer", false));  // no file: built-ins only

    QDir(config.path()).mkpath("quarvel");
    QFile f(registry_file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[-HKEY_CLASSES_ROOT\\Excel.Application]\n");
    f.close();
    TRegistry again;
    again.RootKey = Root::HKEY_CLASSES_ROOT;
    EXPECT_FALSE(again.OpenKey("Excel.Application\\CurVer", false));
}

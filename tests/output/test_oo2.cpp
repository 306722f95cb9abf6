#include "writer_fixture.h"

#include "output/oo2.h"
#include "platform/automation/automation.h"
#include "platform/automation/uno_provider.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using Automation::Variant;
using namespace writer_test;

namespace {

struct UrlFall {
    const char *name;
    QString eingabe;
    QString url;
};

TEST(ConvertToUrl, paths_addresses_and_urls_become_what_the_office_reads) {
    const UrlFall faelle[] = {
        {"windows path with a blank", QStringLiteral("C:\\Daten\\Brief kopf.bmp"),
         QStringLiteral("file:///C:/Daten/Brief%20kopf.bmp")},
        {"windows path to the document", QStringLiteral("C:\\Ausgabe\\Berechnung.odt"),
         QStringLiteral("file:///C:/Ausgabe/Berechnung.odt")},
        {"umlaut as its utf-8 bytes", QStringLiteral("C:\\Daten\\Bräu.odt"),
         QStringLiteral("file:///C:/Daten/Br%C3%A4u.odt")},
        {"linux path gets three slashes in all", QStringLiteral("/home/a b/x.odt"),
         QStringLiteral("file:///home/a%20b/x.odt")},
        {"euro, paragraph sign, l with stroke escaped instead of ?", QStringLiteral("/tmp/ä€§ł.odt"),
         QStringLiteral("file:///tmp/%C3%A4%E2%82%AC%C2%A7%C5%82.odt")},
        {"ligatures of the table", QStringLiteral("/tmp/Œœÿ"), QStringLiteral("file:///tmp/%C5%92%C5%93%C3%BF")},
        {"character beyond the basic plane", QStringLiteral("/tmp/") + QString::fromUcs4(U"\U0001F600"),
         QStringLiteral("file:///tmp/%F0%9F%98%80")},
        {"question mark is no query", QStringLiteral("/tmp/wer?.odt"), QStringLiteral("file:///tmp/wer%3F.odt")},
        {"percent and the table's signs", QStringLiteral("/tmp/100% <a>#\"{b}|^[c]`"),
         QStringLiteral("file:///tmp/100%25%20%3Ca%3E%23%22%7Bb%7D%7C%5E%5Bc%5D%60")},
        {"@ in a linux path stays a file", QStringLiteral("/tmp/a@b.odt"), QStringLiteral("file:///tmp/a@b.odt")},
        {"@ in a windows path stays a file", QStringLiteral("D:\\a\\b@c.odt"), QStringLiteral("file:///D:/a/b@c.odt")},
        {"mail address", QStringLiteral("max@example.org"), QStringLiteral("mailto:max@example.org")},
        {"http in capitals keeps its scheme, blanks escaped", QStringLiteral("HTTP://example.org/a b"),
         QStringLiteral("HTTP://example.org/a%20b")},
        {"file url is not prefixed again", QStringLiteral("file:///tmp/x.odt"), QStringLiteral("file:///tmp/x.odt")},
        {"private url", QStringLiteral("private:factory/swriter"), QStringLiteral("private:factory/swriter")},
        {"punctuation that passes", QStringLiteral("/a-b_c.d:e"), QStringLiteral("file:///a-b_c.d:e")},
    };
    for (const UrlFall &f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Oo2::convertToURL(f.eingabe), f.url);
    }
}

// Regression: a relative name became a file at the root of the file system,
// where the Word road stores the same name in the working directory.
TEST(ConvertToUrl, a_relative_name_is_a_file_in_the_working_directory) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkdir(QStringLiteral("relativ"));
    const QString vorher = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path() + QStringLiteral("/relativ")));
    const QString hier = QUrl::fromLocalFile(QDir::currentPath()).toString(QUrl::FullyEncoded);
    const UrlFall faelle[] = {
        {"name only", QStringLiteral("datei.odt"), hier + QStringLiteral("/datei.odt")},
        {"into a folder below", QStringLiteral("unter/datei.odt"), hier + QStringLiteral("/unter/datei.odt")},
        {"windows separators", QStringLiteral("unter\\datei.odt"), hier + QStringLiteral("/unter/datei.odt")},
        {"blank and umlaut", QStringLiteral("Brief ä.odt"), hier + QStringLiteral("/Brief%20%C3%A4.odt")},
        {"folder above", QStringLiteral("../datei.odt"), QUrl::fromLocalFile(dir.path()).toString(QUrl::FullyEncoded) +
                                                             QStringLiteral("/datei.odt")},
    };
    for (const UrlFall &f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(Oo2::convertToURL(f.eingabe), f.url);
        EXPECT_EQ(Oo2::lokale_datei_url(f.eingabe), f.url);
    }
    QDir::setCurrent(vorher);
}

TEST(ConvertToUrl, only_local_files_give_a_file_url) {
    const std::pair<const char *, QString> fremd[] = {
        {"web", QStringLiteral("http://example.org/b.odt")}, {"ftp", QStringLiteral("ftp://example.org/b.odt")},
        {"macro", QStringLiteral("macro:///Standard.Module1.Main")},
        {"private", QStringLiteral("private:factory/swriter")},
        {"mail", QStringLiteral("mailto:max@example.org")}, {"address", QStringLiteral("max@example.org")},
        {"news", QStringLiteral("news:de.test")},
    };
    for (const auto &[name, eingabe] : fremd) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Oo2::lokale_datei_url(eingabe).isEmpty());
    }
    EXPECT_EQ(Oo2::lokale_datei_url(QStringLiteral("/tmp/a b.odt")), "file:///tmp/a%20b.odt");
    EXPECT_EQ(Oo2::lokale_datei_url(QStringLiteral("C:\\x.odt")), "file:///C:/x.odt");
}

TEST(DummyArray, has_no_elements) {
    const Variant a = Oo2::dummyArray();
    ASSERT_TRUE(a.isArray());
    EXPECT_EQ(a.lowBound(), 0);
    EXPECT_EQ(a.highBound(), -1);
}

TEST(IsNullEmpty, empty_null_and_cleared_only) {
    EXPECT_TRUE(Oo2::isNullEmpty(Variant()));
    EXPECT_TRUE(Oo2::isNullEmpty(Variant::null()));
    EXPECT_TRUE(Oo2::isNullEmpty(Variant(Automation::ObjectPtr())));
    EXPECT_FALSE(Oo2::isNullEmpty(Variant(0)));
    EXPECT_FALSE(Oo2::isNullEmpty(Variant(QString())));
}

class Oo2Test : public writer_test::OfficeTest {};

TEST_F(Oo2Test, init_oo_connects_once_and_again_after_disconnect) {
    Oo2::oo_version.clear();
    Oo2::init_oo();
    ASSERT_FALSE(Oo2::isNullEmpty(Oo2::ServiceManager));
    const auto erste = Oo2::ServiceManager.object();
    for (const Variant *v : {&Oo2::StarDesktop, &Oo2::oDisp, &Oo2::oIntrospection, &Oo2::oReflection})
        EXPECT_TRUE(v->isObject() && !v->isClear());
    EXPECT_EQ(Oo2::oSize.object()->typeName(), "com.sun.star.awt.Size");
    EXPECT_EQ(Oo2::oPosition.object()->typeName(), "com.sun.star.awt.Point");
    EXPECT_EQ(Oo2::oo_version, "LibreOffice");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    Oo2::init_oo();
    EXPECT_EQ(Oo2::ServiceManager.object(), erste);

    Oo2::disconnect_oo();
    for (const Variant *v : {&Oo2::ServiceManager, &Oo2::StarDesktop, &Oo2::oDisp, &Oo2::oIntrospection,
                             &Oo2::oReflection, &Oo2::oSize, &Oo2::oPosition})
        EXPECT_TRUE(v->isEmpty());
    EXPECT_EQ(Oo2::oo_version, "LibreOffice");
    Oo2::init_oo();
    ASSERT_FALSE(Oo2::isNullEmpty(Oo2::ServiceManager));
    EXPECT_NE(Oo2::ServiceManager.object(), erste);
}

TEST_F(Oo2Test, product_name_that_cannot_be_read_is_the_generic_one) {
    Oo2::init_oo();
    Automation::set_failure_hook([](const Automation::Object &, Automation::CallKind, const Automation::Member &m) {
        if (m.name.compare(QLatin1String("createInstanceWithArguments"), Qt::CaseInsensitive) == 0)
            throw Automation::Error(m.name, QStringLiteral("ConfigurationProvider"), QStringLiteral("verweigert"));
    });
    EXPECT_EQ(Oo2::get_oo_version(), "OpenOffice/LibreOffice");
    Automation::set_failure_hook({});
    EXPECT_EQ(Oo2::get_oo_version(), "LibreOffice");
}

TEST_F(Oo2Test, properties_are_built_from_whole_pairs_with_text_names) {
    Oo2::init_oo();
    const Variant eins = Oo2::CreateProperties({QStringLiteral("FileName"), QStringLiteral("file:///x")});
    ASSERT_TRUE(eins.isArray());
    ASSERT_EQ(eins.count(), 1);
    EXPECT_EQ(eins.at(0).object()->typeName(), "com.sun.star.beans.PropertyValue");
    EXPECT_EQ(eins.at(0).get("Name").toString(), "FileName");
    EXPECT_EQ(eins.at(0).get("Value").toString(), "file:///x");

    const Variant zwei = Oo2::CreateProperties({QStringLiteral("A"), 1, QStringLiteral("B"), true});
    ASSERT_EQ(zwei.count(), 2);
    EXPECT_EQ(zwei.at(1).get("Name").toString(), "B");
    EXPECT_TRUE(zwei.at(1).get("Value").toBool());

    struct Fehlerfall {
        const char *name;
        Automation::Args liste;
        QString meldung;
    };
    const QString paare = QStringLiteral("Parameter-Falsche ist falsch");
    const Fehlerfall faelle[] = {
        {"three elements", {QStringLiteral("A"), 1, QStringLiteral("B")}, paare},
        {"none", {}, paare},
        {"a number first", {1, QStringLiteral("A")}, QStringLiteral("Der Parameter an 0 (beginnend mit 0) ist falsch")},
        {"a number third", {QStringLiteral("A"), 1, 2, 3},
         QStringLiteral("Der Parameter an 2 (beginnend mit 0) ist falsch")},
    };
    for (const Fehlerfall &f : faelle) {
        SCOPED_TRACE(f.name);
        try {
            Oo2::CreateProperties(f.liste);
            ADD_FAILURE() << "no exception";
        } catch (const Oo2::EOOoError &e) {
            EXPECT_EQ(e.meldung(), f.meldung);
        }
    }
}

TEST_F(Oo2Test, services_and_structs) {
    Oo2::init_oo();
    try {
        Oo2::CreateUnoService(QStringLiteral("com.sun.star.gibt.es.Nicht"));
        ADD_FAILURE() << "no exception";
    } catch (const Oo2::EOOoError &e) {
        EXPECT_EQ(e.meldung(), "Kann den service com.sun.star.gibt.es.Nicht nicht erzeugen");
    }
    const Variant reihe = Oo2::CreateUnoStruct(QStringLiteral("com.sun.star.awt.Point"), 2);
    ASSERT_TRUE(reihe.isArray());
    EXPECT_EQ(reihe.lowBound(), 0);
    EXPECT_EQ(reihe.highBound(), 2);
    reihe.at(0).put("X", 5);
    EXPECT_EQ(reihe.at(0).get("X").toInt(), 5);
    EXPECT_EQ(reihe.at(1).get("X").toInt(), 0);  // each element a struct of its own
    EXPECT_EQ(Oo2::CreateUnoStruct(QStringLiteral("com.sun.star.awt.Size"), -1).object()->typeName(),
              "com.sun.star.awt.Size");
}

// The user works in another document while the road writes: the paste must
// still land in the road's document.
TEST_F(Oo2Test, paste_goes_to_the_roads_document_while_another_frame_is_current) {
    Oo2::init_oo();
    const Variant strasse = neues_dokument();
    const Variant anderes = neues_dokument();
    anderes.invoke("getText").invoke("setString", {"anderes"});
    anderes.invoke("getCurrentController").invoke("getFrame").invoke("activate");
    const Variant aktuell = Oo2::StarDesktop.get("CurrentFrame");
    ASSERT_FALSE(Oo2::isNullEmpty(aktuell));
    ASSERT_EQ(aktuell.invoke("getController").invoke("getModel").invoke("getText").invoke("getString").toString(),
              "anderes");
    Oo2::oDocument = strasse;

    ASSERT_NO_THROW(bild_in_zwischenablage(QSize(400, 300)));
    Oo2::pasteFromClipboard();
    Oo2::escape();
    EXPECT_EQ(grafiken(strasse), 1);
    EXPECT_EQ(grafiken(anderes), 0);
}

}  // namespace

#pragma once

#include "common/office_env.h"
#include "foundation/meldung.h"
#include "foundation/typendef.h"
#include "output/diagramm_anbindung.h"
#include "output/oo2.h"
#include "platform/automation/automation.h"
#include "platform/automation/uno_provider.h"
#include "platform/system/clipboard.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <vector>

// Writer documents in the test office: made, filled with a picture on the
// office's clipboard, read back through UNO and from stored files.
namespace writer_test {

using Automation::Variant;

inline Variant eigenschaft(const QString &name, const Variant &wert) {
    Variant p = Uno::create_struct(QStringLiteral("com.sun.star.beans.PropertyValue"));
    p.put(QStringLiteral("Name"), name);
    p.put(QStringLiteral("Value"), wert);
    return p;
}

inline Variant desktop() {
    return Uno::service_manager().invoke(QStringLiteral("createInstance"),
                                         {QStringLiteral("com.sun.star.frame.Desktop")});
}

inline int grafiken(const Variant &doc) {
    return doc.invoke(QStringLiteral("getGraphicObjects")).invoke(QStringLiteral("getCount")).toInt();
}

// A PNG file of the given size in pixels.
inline void png_schreiben(const QString &pfad, QSize groesse) {
    QImage bild(groesse, QImage::Format_RGB32);
    bild.fill(Qt::white);
    for (int x = 0; x < groesse.width(); ++x)
        bild.setPixel(x, x * groesse.height() / groesse.width(), qRgb(200, 0, 0));
    ASSERT_TRUE(bild.save(pfad, "PNG"));
}

class OfficeTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TEST_OFFICE();
        meldung::init();
        Typendef::init();
        office_env::use(office_env::Ui::English);
        Oo2::disconnect_oo();
        Oo2::oDocument.clear();
    }
    void TearDown() override {
        Automation::set_failure_hook({});
        diagramm_anbindung::set_ersatz({});
        for (const Variant &doc : made)
            schliessen(doc);
        made.clear();
        Oo2::oDocument.clear();
        Oo2::disconnect_oo();
    }
    static void schliessen(const Variant &doc) {
        try {
            doc.invoke(QStringLiteral("close"), {true});
        } catch (const std::exception &) {
            // closed by the test itself
        }
    }

    Variant neues_dokument(bool versteckt = false) {
        std::vector<Variant> args;
        if (versteckt)
            args.push_back(eigenschaft(QStringLiteral("Hidden"), true));
        const Variant doc = desktop().invoke(QStringLiteral("loadComponentFromURL"),
                                             {QStringLiteral("private:factory/swriter"), QStringLiteral("_blank"), 0,
                                              Variant::array(args)});
        made.push_back(doc);
        return doc;
    }

    // Puts a picture on the office's clipboard as the chart render does: a
    // PNG of 300 dots per inch.
    void bild_in_zwischenablage(QSize pixel) {
        QImage bild(pixel, QImage::Format_RGB32);
        bild.fill(Qt::white);
        bild.setDotsPerMeterX(11811);
        bild.setDotsPerMeterY(11811);
        Clipboard::an_office_uebergeben(Clipboard::png(bild));
    }

    // The chart stand-ins: the catalogue fills nothing, the render puts a
    // picture on the clipboard (or fails when `zeichnen_ok` is false).
    void diagramme_ersetzen() {
        diagramm_anbindung::set_ersatz(
            {[](R_defs2::ergebnis_record &) {},
             [this](Typendef::diag_record &, bool querformat, bool geringe_qualitaet) {
                 gezeichnet.push_back({querformat, geringe_qualitaet});
                 if (!zeichnen_ok)
                     return false;
                 bild_in_zwischenablage(querformat ? QSize(1800, 1350) : QSize(1350, 1800));
                 return true;
             }});
    }

    std::vector<Variant> made;
    QTemporaryDir dir;
    bool zeichnen_ok = true;
    std::vector<std::pair<bool, bool>> gezeichnet;
};

// The content.xml of a stored document, through the Debian python.
inline QString content_xml(const QString &odt) {
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import sys, zipfile\n"
                             "sys.stdout.write(zipfile.ZipFile(sys.argv[1]).read('content.xml').decode('utf-8'))\n"),
              odt});
    if (!py.waitForFinished(60000)) {
        py.kill();
        py.waitForFinished(5000);
        return {};
    }
    return QString::fromUtf8(py.readAllStandardOutput());
}

}  // namespace writer_test

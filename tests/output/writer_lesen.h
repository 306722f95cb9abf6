#pragma once

#include "platform/automation/variant.h"

#include <QString>
#include <QStringList>
#include <vector>

// A Writer document as the tests look at it: paragraphs with their page
// style, break and runs; pictures and frames with their page, place and size.
namespace writer_test {

struct Lauf {
    QString text;
    double gewicht = 0;  // CharWeight
    int unterstrichen = 0;
    double hoehe = 0;  // CharHeight
};

struct Absatz {
    QString text;
    QString seitenvorlage;
    int umbruch = 0;
    int seite = 0;
    std::vector<Lauf> laeufe;
};

struct Objekt {
    QString art;  // "Grafik" or "Rahmen"
    int seite = 0;
    int absatz = -1;  // index of the paragraph it is anchored in
    int x = 0, y = 0, breite = 0, hoehe = 0;
    int hori_relation = -1, vert_relation = -1;
    QString text;     // frames: their text, line breaks as \n
    QString verweis;  // pictures: the linked file's URL, empty when embedded
};

struct Dokument {
    std::vector<Absatz> absaetze;
    std::vector<Objekt> objekte;
    int seiten = 0;
    QStringList seitenvorlagen_je_seite;
};

inline Dokument lesen(const Automation::Variant &doc) {
    using Automation::Variant;
    Dokument d;
    const Variant text = doc.invoke("getText");
    const Variant ansicht = doc.invoke("getCurrentController").invoke("getViewCursor");
    auto seite_von = [&](const Variant &bereich) {
        ansicht.invoke("gotoRange", {bereich, false});
        return ansicht.invoke("getPage").toInt();
    };
    const Variant absaetze = text.invoke("createEnumeration");
    std::vector<Variant> anfaenge;
    while (absaetze.invoke("hasMoreElements").toBool()) {
        const Variant p = absaetze.invoke("nextElement");
        if (!p.invoke("supportsService", {"com.sun.star.text.Paragraph"}).toBool())
            continue;
        Absatz a;
        a.text = p.invoke("getString").toString();
        a.seitenvorlage = p.get("PageDescName").isEmpty() ? QString() : p.get("PageDescName").toString();
        a.umbruch = p.get("BreakType").toInt();
        a.seite = seite_von(p.invoke("getStart"));
        const Variant laeufe = p.invoke("createEnumeration");
        while (laeufe.invoke("hasMoreElements").toBool()) {
            const Variant l = laeufe.invoke("nextElement");
            if (l.get("TextPortionType").toString() != "Text")
                continue;
            a.laeufe.push_back({l.invoke("getString").toString(), l.get("CharWeight").toDouble(),
                                l.get("CharUnderline").toInt(), l.get("CharHeight").toDouble()});
        }
        anfaenge.push_back(p.invoke("getStart"));
        d.absaetze.push_back(a);
    }
    auto absatz_von = [&](const Variant &anker) {
        for (size_t i = 0; i < anfaenge.size(); ++i) {
            const Variant vergleich = text.invoke("compareRegionStarts", {anfaenge[i], anker});
            if (vergleich.toInt() == 0)
                return int(i);
        }
        // Anchored inside a paragraph: the last paragraph starting before it.
        int letzter = -1;
        for (size_t i = 0; i < anfaenge.size(); ++i)
            if (text.invoke("compareRegionStarts", {anfaenge[i], anker}).toInt() >= 0)
                letzter = int(i);
        return letzter;
    };
    auto objekt = [&](const Variant &o, const QString &art) {
        Objekt ob;
        ob.art = art;
        const Variant anker = o.invoke("getAnchor");
        ob.seite = seite_von(anker);
        ob.absatz = absatz_von(anker);
        ob.x = o.get("HoriOrientPosition").toInt();
        ob.y = o.get("VertOrientPosition").toInt();
        const Variant groesse = o.invoke("getSize");
        ob.breite = groesse.get("Width").toInt();
        ob.hoehe = groesse.get("Height").toInt();
        ob.hori_relation = o.get("HoriOrientRelation").toInt();
        ob.vert_relation = o.get("VertOrientRelation").toInt();
        if (art == "Rahmen")
            ob.text = o.invoke("getText").invoke("getString").toString();
        return ob;
    };
    const Variant grafiken = doc.invoke("getGraphicObjects");
    for (int i = 0; i < grafiken.invoke("getCount").toInt(); ++i)
        d.objekte.push_back(objekt(grafiken.invoke("getByIndex", {i}), "Grafik"));
    const Variant rahmen = doc.invoke("getTextFrames");
    for (int i = 0; i < rahmen.invoke("getCount").toInt(); ++i)
        d.objekte.push_back(objekt(rahmen.invoke("getByIndex", {i}), "Rahmen"));
    ansicht.invoke("jumpToLastPage");
    d.seiten = ansicht.invoke("getPage").toInt();
    for (int s = 1; s <= d.seiten; ++s) {
        ansicht.invoke("jumpToPage", {s});
        d.seitenvorlagen_je_seite << ansicht.get("PageStyleName").toString();
    }
    return d;
}

}  // namespace writer_test

#pragma once

#include "platform/automation/automation.h"
#include "platform/automation/office_object.h"
#include "platform/automation/uno_provider.h"

#include <QImage>
#include <QUrl>

#include <algorithm>
#include <compare>
#include <vector>

// The documents open in the test office the provider points at,
// read through UNO.
namespace office_docs {

inline Automation::Variant desktop() {
    return Uno::service_manager().invoke("createInstance", {"com.sun.star.frame.Desktop"});
}

// The open documents that support `service` ("com.sun.star.text.TextDocument").
inline std::vector<Automation::Variant> documents(const char *service) {
    std::vector<Automation::Variant> docs;
    const auto components = desktop().invoke("getComponents").invoke("createEnumeration");
    while (components.invoke("hasMoreElements").toBool()) {
        const auto c = components.invoke("nextElement");
        if (c.invoke("supportsService", {service}).toBool())
            docs.push_back(c);
    }
    return docs;
}

inline std::vector<Automation::Variant> text_documents() { return documents("com.sun.star.text.TextDocument"); }

// A test starts from an office without text documents, so that the one a run
// creates is the only one; a document left locked is unlocked first.
inline void close_text_documents() {
    for (const auto &doc : text_documents()) {
        while (doc.invoke("hasControllersLocked").toBool())
            doc.invoke("unlockControllers");
        doc.invoke("close", {true});
    }
}

// Puts a picture on the office's clipboard as the office itself copies one:
// from a hidden document, which is closed again.
inline void picture_to_clipboard(const QString &png) {
    using Automation::property_value;
    using Automation::Variant;
    const auto smgr = Uno::service_manager();
    const auto source = desktop().invoke(
        "loadComponentFromURL",
        {"private:factory/swriter", "_blank", 0, Variant::array({property_value("Hidden", true)})});
    const auto graphic =
        smgr.invoke("createInstance", {"com.sun.star.graphic.GraphicProvider"})
            .invoke("queryGraphic", {Variant::array({property_value("URL", QUrl::fromLocalFile(png).toString())})});
    const auto object = source.invoke("createInstance", {"com.sun.star.text.TextGraphicObject"});
    object.put("Graphic", graphic);
    object.put("AnchorType", 1);
    const auto text = source.invoke("getText");
    text.invoke("insertTextContent", {text.invoke("getEnd"), object, false});
    const auto controller = source.invoke("getCurrentController");
    controller.invoke("select", {object});
    smgr.invoke("createInstance", {"com.sun.star.datatransfer.clipboard.SystemClipboard"})
        .invoke("setContents", {controller.invoke("getTransferable"), Variant()});
    source.invoke("close", {true});
}

// A small picture of one colour (40 x 30 pixels) as a PNG file in `folder`;
// empty when it could not be written.
inline QString small_png(const QString &folder) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString file = folder + QStringLiteral("/bild.png");
    return image.save(file) ? file : QString();
}

// A picture of a text document where the user finds it: its anchor type (1
// in line, 4 at a character) and the paragraph of the main text (from 0) and
// the character in it (cursor steps from its start) it stands in or is
// anchored at; -1 outside the main text.
struct Picture {
    int anchor_type = 0;
    int paragraph = -1, offset = -1;
    auto operator<=>(const Picture &) const = default;
    QString text() const {
        return QStringLiteral("%1 %2:%3")
            .arg(anchor_type == 1 ? QStringLiteral("im Text") : QStringLiteral("Anker %1").arg(anchor_type))
            .arg(paragraph)
            .arg(offset);
    }
};

// The pictures of a text document, in text order.
inline std::vector<Picture> pictures(const Automation::Variant &doc) {
    const auto text = doc.invoke("getText");
    std::vector<Automation::Variant> paras;
    const auto e = text.invoke("createEnumeration");
    while (e.invoke("hasMoreElements").toBool())
        paras.push_back(e.invoke("nextElement"));
    std::vector<Picture> out;
    const auto graphics = doc.invoke("getGraphicObjects");
    for (int i = 0, n = graphics.invoke("getCount").toInt(); i < n; ++i) {
        const auto g = graphics.invoke("getByIndex", {i});
        Picture p{g.get("AnchorType").toInt()};
        const auto anchor = g.invoke("getAnchor");
        try {
            for (size_t k = 0; k < paras.size() && p.paragraph < 0; ++k) {
                // compareRegion*: 1 when the first is before the second, 0 when at it.
                if (text.invoke("compareRegionStarts", {paras[k], anchor}).toInt() < 0 ||
                    text.invoke("compareRegionEnds", {anchor, paras[k]}).toInt() < 0)
                    continue;
                p.paragraph = int(k);
                const auto c = text.invoke("createTextCursorByRange", {paras[k].invoke("getStart")});
                p.offset = 0;
                while (text.invoke("compareRegionStarts", {c, anchor}).toInt() > 0 && p.offset < 100000 &&
                       c.invoke("goRight", {1, false}).toBool())
                    ++p.offset;
            }
        } catch (const Automation::Error &) {
            p.paragraph = p.offset = -1;  // in another text: a text box's
        }
        out.push_back(p);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A stored file opened hidden, as the office reads it; the caller closes it.
inline Automation::Variant open_hidden(const QString &path) {
    using Automation::property_value;
    using Automation::Variant;
    return desktop().invoke("loadComponentFromURL", {QUrl::fromLocalFile(path).toString(), "_blank", 0,
                                                     Variant::array({property_value("Hidden", true)})});
}

inline std::vector<Automation::Variant> spreadsheets() { return documents("com.sun.star.sheet.SpreadsheetDocument"); }

// A test starts from an office without spreadsheets, so that the one a run
// creates is the only one.
inline void close_spreadsheets() {
    for (const auto &doc : spreadsheets())
        doc.invoke("close", {true});
}

inline Automation::Variant cell(const Automation::Variant &doc, const QString &address, int sheet = 0) {
    return doc.invoke("getSheets").invoke("getByIndex", {sheet}).invoke("getCellRangeByName", {address});
}

// The format string of a cell's number format.
inline QString format_of(const Automation::Variant &doc, const Automation::Variant &cell) {
    return doc.invoke("getNumberFormats")
        .invoke("getByKey", {cell.get("NumberFormat")})
        .get("FormatString")
        .toString();
}

// A cell as the user sees it: "leer", "Zahl 5", "Text abc" or "Formel =C1 = 10"
// (the result as shown, or "Err:" and the office's error code), then its
// number format, with "eigen" where the cell has one of its own rather than
// its style's: "Zahl 5 | 0.00 eigen".
inline QString seen(const Automation::Variant &doc, const QString &address, int sheet = 0) {
    const auto c = cell(doc, address, sheet);
    QString content;
    switch (c.invoke("getType").toInt()) {  // com.sun.star.table.CellContentType
    case 0:
        content = QStringLiteral("leer");
        break;
    case 1:
        content = QStringLiteral("Zahl ") + QString::number(c.invoke("getValue").toDouble(), 'g', 15);
        break;
    case 2:
        content = QStringLiteral("Text ") + c.invoke("getString").toString();
        break;
    default: {
        const int error = c.invoke("getError").toInt();
        content = QStringLiteral("Formel %1 = %2")
                      .arg(c.invoke("getFormula").toString(),
                           error ? QStringLiteral("Err:%1").arg(error) : c.invoke("getString").toString());
    }
    }
    const bool own = c.invoke("getPropertyState", {"NumberFormat"}).toInt() == 0;  // PropertyState DIRECT_VALUE
    return content + QStringLiteral(" | ") + format_of(doc, c) + (own ? QStringLiteral(" eigen") : QString());
}

// Stores the document as an Excel workbook (xlsx) at `path`.
inline void store_xlsx(const Automation::Variant &doc, const QString &path) {
    auto filter = Uno::create_struct("com.sun.star.beans.PropertyValue");
    filter.put("Name", "FilterName");
    filter.put("Value", "Calc MS Excel 2007 XML");
    doc.invoke("storeToURL", {QUrl::fromLocalFile(path).toString(), Automation::Variant::array({filter})});
}

}  // namespace office_docs

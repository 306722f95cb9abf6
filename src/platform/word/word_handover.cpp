/*
 * Packs gathered text (a Pending) into a small OpenDocument text file the office can read in one
 * go. content_xml turns each paragraph and run into XML, using automatic styles that hold only the
 * values differing from the paragraph style. stored_zip wraps that XML, the mimetype and a
 * manifest into an uncompressed zip. handover_file writes the archive to a temporary file and
 * returns it, or nullptr after a warning. A test hook set by set_handover_failure_hook runs
 * between opening and writing.
 */
#include "platform/word/word_handover.h"

#include "foundation/systemfehler.h"

#include <QDir>
#include <cerrno>
#include <isa-l/crc.h>
#include <set>
#include <system_error>
#include <tuple>

namespace WordServer {

namespace {

// When set, it is called after the temporary file opens and before anything is written.
HandoverFailureHook failure_hook;

QString xml_escaped(const QString &text) { return text.toHtmlEscaped(); }

// The format drops a paragraph's leading space and collapses a run of them:
// such a space is written as an element. A plain space costs the office less.
// `after_space` carries across the runs of a paragraph.
QString text_element(const QString &text, bool &after_space) {
    // Spaces and tabs become elements; the three XML metacharacters become entities. Example:
    // after a tab, "a  b" gives a plain space, then <text:s/>, then b.
    QString r;
    for (const QChar c : text) {
        const bool space = c == QLatin1Char(' ');
        if (space && after_space)
            r += QStringLiteral("<text:s/>");
        else if (space)
            r += c;
        else if (c == QLatin1Char('\t'))
            r += QStringLiteral("<text:tab/>");
        else if (c == QLatin1Char('&'))
            r += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            r += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            r += QStringLiteral("&gt;");
        else
            r += c;
        // A tab also counts, so a space right after a tab becomes an element.
        after_space = space || c == QLatin1Char('\t');
    }
    return r;
}

// A zip archive of stored entries, as the office reads a text document.
void put16(QByteArray &b, quint32 v) {
    // Little-endian, as zip requires: put16(b, 0x1234) appends 0x34, then 0x12.
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}
void put32(QByteArray &b, quint32 v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Each entry's local header, name and data go to `out`, and its central record to `directory`. The
// directory and the end record follow all the data. Entries keep their order, so "mimetype" is
// first and stored, as OpenDocument requires.
QByteArray stored_zip(const std::vector<std::pair<QByteArray, QByteArray>> &entries) {
    QByteArray out, directory;
    for (const auto &[name, data] : entries) {
        // The local header's offset, which the central record points back to.
        const quint32 offset = quint32(out.size());
        // The zip CRC-32 of the uncompressed data, seeded with 0.
        const quint32 crc = crc32_gzip_refl(0, reinterpret_cast<const unsigned char *>(data.constData()), quint64(data.size()));
        // The local header and the central record share these fields. The central one adds "made
        // by" and the trailing attributes and offset.
        const auto header = [&](QByteArray &b, bool central) {
            put32(b, central ? 0x02014b50u : 0x04034b50u);
            if (central)
                put16(b, 20);  // made by
            put16(b, 20);      // needed to extract
            put16(b, 0);       // flags
            put16(b, 0);       // stored
            put16(b, 0);       // time
            put16(b, 0x21);    // date: 1980-01-01
            put32(b, crc);
            // Stored entries are not compressed, so the compressed and uncompressed sizes are the
            // same.
            put32(b, quint32(data.size()));
            put32(b, quint32(data.size()));
            put16(b, quint32(name.size()));
            put16(b, 0);  // extra
            if (central) {
                put16(b, 0);  // comment
                put16(b, 0);  // disk
                put16(b, 0);  // internal attributes
                put32(b, 0);  // external attributes
                put32(b, offset);
            }
            b.append(name);
        };
        header(out, false);
        out.append(data);
        header(directory, true);
    }
    // The directory's offset, needed by the end record.
    const quint32 at = quint32(out.size());
    out.append(directory);
    // The end record: disk numbers 0, the entry count for this disk and in total, the directory's
    // size and offset, and no comment.
    put32(out, 0x06054b50u);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint32(entries.size()));
    put16(out, quint32(entries.size()));
    put32(out, quint32(directory.size()));
    put32(out, at);
    put16(out, 0);
    return out;
}

// Lists only the root document type and content.xml. The mimetype and the manifest itself take no
// entry.
const char *const manifest =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.3\">"
    "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
    "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
    "</manifest:manifest>";

}  // namespace

// True for a paragraph of exactly one run whose format differs from its end's. content_xml then
// ends that paragraph with a space element after the run.
bool needs_stand_in(const Pending::Paragraph &para) {
    return para.runs.size() == 1 && !differing(*para.runs.front().format, para.mark).empty();
}

namespace {

// Automatic style names come from the map's size right after an insertion. The first new key gets
// P1 (or T1), the next P2, and equal keys reuse their name.
QByteArray content_xml(const Pending &p) {
    std::map<QString, QString> text_styles;
    std::map<std::tuple<QString, QString, QString>, QString> paragraph_styles;  // by format and page style
    std::set<QString> fonts;
    const auto font_of = [&fonts](const Values &v) {
        if (const auto font = v.find(QStringLiteral("CharFontName")); font != v.end())
            fonts.insert(font->second.toString());
    };
    QString body;
    const auto paragraph = [&](const Pending::Paragraph &para) {
        font_of(para.mark);
        // Relies on attributes() having a value for these differences; the gathering checks the
        // values it collects before text is gathered.
        const QString para_format = *attributes(differing(para.para, p.style_para));
        const QString text_format = *attributes(differing(para.mark, p.style_char));
        // One paragraph style per distinct combination of paragraph format, end-of-paragraph
        // format and page style.
        auto [it, added] = paragraph_styles.emplace(std::tuple(para_format, text_format, para.page_style), QString());
        if (added)
            it->second = QStringLiteral("P%1").arg(paragraph_styles.size());
        body += QStringLiteral("<text:p text:style-name=\"%1\">").arg(it->second);
        // True at the start, so a leading space becomes an element.
        bool after_space = true;
        for (const Pending::Run &run : para.runs) {
            // Text in the format of the paragraph's end needs no span.
            const Values own = differing(*run.format, para.mark);
            font_of(own);
            // A run that matches the paragraph's end needs no span and no text style.
            if (own.empty()) {
                body += text_element(run.text, after_space);
                continue;
            }
            auto [t, new_text] = text_styles.emplace(*attributes(own), QString());
            if (new_text)
                t->second = QStringLiteral("T%1").arg(text_styles.size());
            body += QStringLiteral("<text:span text:style-name=\"%1\">%2</text:span>")
                        .arg(t->second, text_element(run.text, after_space));
        }
        if (needs_stand_in(para))
            body += QStringLiteral("<text:s/>");
        body += QStringLiteral("</text:p>");
    };
    // Every paragraph but the last is written. With one paragraph the body is just the empty
    // <text:p/>.
    for (size_t i = 0; i + 1 < p.paragraphs.size(); ++i)
        paragraph(p.paragraphs[i]);
    // Joins the rest of the paragraph the text went into.
    body += QStringLiteral("<text:p/>");

    // The set sorts the fonts and drops duplicates. Every face gets the same font details, read
    // from the paragraph gathering began in.
    QString faces;
    for (const QString &font : fonts)
        faces += QStringLiteral("<style:font-face style:name=\"%1\" svg:font-family=\"%2\"%3/>")
                     .arg(xml_escaped(font), xml_escaped(QLatin1Char('\'') + font + QLatin1Char('\'')),
                          p.font_attributes);
    QString styles;
    for (const auto &[format, name] : text_styles)
        styles += QStringLiteral("<style:style style:name=\"%1\" style:family=\"text\"><style:text-properties%2/></style:style>")
                      .arg(name, format);
    // Each style's parent is the paragraph style of the paragraph where gathering began.
    for (const auto &[key, name] : paragraph_styles) {
        const auto &[para_format, text_format, page_style] = key;
        // The page style exists in the document already: the office finds it by name.
        const QString master = page_style.isEmpty()
                                   ? QString()
                                   : QStringLiteral(" style:master-page-name=\"%1\"").arg(xml_escaped(page_style));
        styles += QStringLiteral("<style:style style:name=\"%1\" style:family=\"paragraph\" style:parent-style-name=\"%2\"%3>"
                                 "<style:paragraph-properties%4/><style:text-properties%5/></style:style>")
                      .arg(name, xml_escaped(p.parent_style), master, para_format, text_format);
    }
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                       "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
                       " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
                       " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
                       " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
                       " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" office:version=\"1.3\">"
                       "<office:font-face-decls>%1</office:font-face-decls>"
                       "<office:automatic-styles>%2</office:automatic-styles>"
                       "<office:body><office:text>%3</office:text></office:body></office:document-content>")
            .arg(faces, styles, body);
    return xml.toUtf8();
}

}  // namespace

// The mimetype entry comes first, as OpenDocument requires.
QByteArray handover_document(const Pending &p) {
    return stored_zip({{"mimetype", "application/vnd.oasis.opendocument.text"},
                       {"content.xml", content_xml(p)},
                       {"META-INF/manifest.xml", manifest}});
}

// Returns an open-closed file that the caller owns. The QTemporaryFile removes it when destroyed,
// as it does here on failure.
std::unique_ptr<QTemporaryFile> handover_file(const Pending &p) {
    // Qt gives no folder for a TMPDIR that does not exist, and the pattern
    // alone would make the file in the root folder.
    const QString folder = QDir::tempPath();
    auto file = std::make_unique<QTemporaryFile>((folder.isEmpty() ? qEnvironmentVariable("TMPDIR") : folder) +
                                                 QStringLiteral("/quarvel-word-XXXXXX") + handover_suffix);
    QString reason;
    try {
        // Without a temp folder nothing is made. ENOENT gives the warning its reason.
        if (folder.isEmpty())
            throw std::system_error(ENOENT, std::generic_category());
        if (file->open()) {
            if (failure_hook)
                failure_hook();
            const QByteArray document = handover_document(p);
            // Fails on a short write or a failed flush.
            if (file->write(document) == document.size() && file->flush()) {
                file->close();
                // close() can fail too; only the error state after closing tells.
                if (file->error() == QFileDevice::NoError)
                    return file;
            }
        }
        reason = systemfehler(*file);
    } catch (const std::system_error &e) {
        reason = systemfehler(e.code().value());
    }
    // A file that could not be made has no name yet: its pattern names the folder.
    const QString name = file->fileName().isEmpty() ? file->fileTemplate() : file->fileName();
    // The file name or pattern and the system's reason go into the log. The caller then gets
    // nullptr.
    qWarning("Word-Server: Zwischendatei %s nicht geschrieben (%s), der Text geht einzeln ins Office",
             qPrintable(name), qPrintable(reason));
    return nullptr;
}

// Replaces any earlier hook; an empty hook is never called.
void set_handover_failure_hook(HandoverFailureHook hook) { failure_hook = std::move(hook); }

}  // namespace WordServer

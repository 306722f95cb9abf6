#include "platform/word/word_document.h"

#include "platform/word/word_range.h"
#include "platform/word/word_server.h"
#include "platform/word/word_shapes.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace WordServer {

Variant WordDocument::call(CallKind kind, const Member &member, Args &args) {
    enum { PageSetup, Range, Content, Paragraphs, Sections, InlineShapes, Shapes, Activate, SaveAs, Close, Name };
    const int id = member_id({{PageSetup, "PageSetup"},
                              {Range, "Range"},
                              {Content, "Content"},
                              {Paragraphs, "Paragraphs"},
                              {Sections, "Sections"},
                              {InlineShapes, "InlineShapes"},
                              {Shapes, "Shapes"},
                              {Activate, "Activate"},
                              {SaveAs, "SaveAs"},
                              {Close, "Close"},
                              {Name, "Name"}},
                             member);
    switch (id) {
    case PageSetup:
        property(kind, member, args, false);
        return Variant(std::make_shared<WordPageSetup>(office_, doc_, 0, int(doc_->sections.size()) - 1));
    case Range: {
        expect_args(kind, member, args, 0, 2);
        const int len = doc_->content_end();
        const int start = std::clamp(int_arg(args, 0, 0), 0, len);
        const int end = std::clamp(int_arg(args, 1, len), start, len);
        return Variant(std::make_shared<WordRange>(office_, doc_, doc_->main, start, end));
    }
    case Content:
        property(kind, member, args, false);
        return Variant(std::make_shared<WordRange>(office_, doc_, doc_->main, 0, doc_->content_end()));
    case Paragraphs:
        property(kind, member, args, false);
        return Variant(std::make_shared<WordParagraphs>(office_, doc_, doc_->main));
    case Sections:
        property(kind, member, args, false);
        return Variant(std::make_shared<WordSections>(office_, doc_, 0, int(doc_->sections.size()) - 1));
    case InlineShapes:
        property(kind, member, args, false);
        return Variant(std::make_shared<WordInlineShapes>(office_, doc_));
    case Shapes:
        property(kind, member, args, false);
        return Variant(std::make_shared<WordShapes>(office_, doc_));
    case Activate:
        expect_args(kind, member, args, 0, 0);
        office_->active = doc_;
        doc_->container_window().invoke(QStringLiteral("toFront"));
        return {};
    case SaveAs:
        // FileName, FileFormat and fourteen options that keep Word's defaults.
        expect_args(kind, member, args, 1, 16);
        save_as(args);
        return {};
    case Close:
        expect_args(kind, member, args, 0, 3);
        close(args);
        return {};
    default:
        property(kind, member, args, false);
        return doc_->model.invoke(QStringLiteral("getTitle"));
    }
}

void WordDocument::save_as(const Args &args) {
    doc_->main->flush();
    const QString name = given(args, 0) ? args[0].toString() : QString();
    if (name.isEmpty())
        fail(Member(QStringLiteral("SaveAs")), QStringLiteral("kein Dateiname angegeben"));
    const int format = int_arg(args, 1, wdFormatDocument);
    if (format != wdFormatDocument)
        fail(Member(QStringLiteral("SaveAs")), QStringLiteral("Dateiformat %1 wird nicht unterstützt").arg(format));
    // A local name only: whatever it holds, it never becomes another kind of URL.
    const QFileInfo file(name);
    // As Word, into an existing folder only: the office would make missing ones.
    if (!file.absoluteDir().exists())
        fail(Member(QStringLiteral("SaveAs")),
             QStringLiteral("Der Ordner \"%1\" existiert nicht.").arg(QDir::toNativeSeparators(file.absolutePath())));
    const QString url = QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded);
    doc_->model.invoke(QStringLiteral("storeAsURL"),
                       {url, Variant::array({property_value(QStringLiteral("FilterName"), QStringLiteral("MS Word 97")),
                                             property_value(QStringLiteral("Overwrite"), true)})});
}

// SaveChanges: wdDoNotSaveChanges (0, False) closes as it is; wdSaveChanges
// (-1, True) stores first, into the file the document came from. Text kept
// back goes to the office only to be stored: a story that gave up then
// refuses, yet the document still closes unsaved. The office may refuse to
// close (a veto, a failing call): the document then stays as it is, Word's,
// with its lock and the text kept back for it.
void WordDocument::close(const Args &args) {
    const int save = int_arg(args, 0, 0);
    const bool store = save == -1 || save == 1;
    if (store) {
        doc_->main->flush();
        if (!doc_->model.invoke(QStringLiteral("hasLocation")).toBool())
            fail(Member(QStringLiteral("Close")), QStringLiteral("das Dokument hat noch keinen Dateinamen"));
        doc_->model.invoke(QStringLiteral("store"));
    }
    doc_->model.invoke(QStringLiteral("close"), {true});
    // Its lock went with it; the text kept back goes nowhere now.
    doc_->locks = {};
    office_->forget(doc_, true);
}

}  // namespace WordServer

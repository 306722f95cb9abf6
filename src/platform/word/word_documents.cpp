#include "platform/word/word_documents.h"

#include "platform/word/word_application.h"
#include "platform/word/word_close_watch.h"
#include "platform/word/word_document.h"
#include "platform/word/word_edit.h"
#include "platform/word/word_write_out.h"
#include "platform/calls/call_thread.h"

namespace WordServer {

Variant WordDocuments::call(CallKind kind, const Member &member, Args &args) {
    enum { Count, Add };
    switch (member_id({{Count, "Count"}, {Add, "Add"}}, member)) {
    case Count:
        property(kind, member, args, false);
        return count();
    default:
        // Add(Template, NewTemplate, DocumentType, Visible): all optional.
        expect_args(kind, member, args, 0, 4);
        if (kind == CallKind::Put)
            fail(member, QStringLiteral("die Eigenschaft kann nur gelesen werden"));
        return add(args);
    }
}

int WordDocuments::count() {
    return Automation::count_documents(office_->desktop, QStringLiteral("com.sun.star.text.TextDocument"));
}

// A new document without a template: A4 portrait in a section of its own,
// the insertion point at its start. It opens hidden while the application is.
Variant WordDocuments::add(const Args &args) {
    if (given(args, 0) && !args[0].toString().isEmpty())
        fail(Member(QStringLiteral("Add")), QStringLiteral("Vorlagen werden nicht unterstützt"));
    if (given(args, 2) && args[2].toInt() != 0)
        fail(Member(QStringLiteral("Add")), QStringLiteral("Dokumenttyp %1 wird nicht unterstützt").arg(args[2].toInt()));
    const bool visible = office_->visible && (!given(args, 3) || args[3].toBool());
    auto doc = std::make_shared<Document>();
    doc->model = office_->desktop.invoke(
        QStringLiteral("loadComponentFromURL"),
        {QStringLiteral("private:factory/swriter"), QStringLiteral("_blank"), 0,
         Variant::array({property_value(QStringLiteral("Hidden"), !visible)})});
    // A document that failed to become Word's is closed again: left open it
    // would count as open and might stay hidden.
    try {
        doc->controller = doc->model.invoke(QStringLiteral("getCurrentController"));
        doc->main = std::make_shared<Story>();
        doc->main->writer = write_pending;  // only the main text keeps typed text back
        doc->main->text = doc->model.invoke(QStringLiteral("getText"));
        doc->main->cursor = doc->main->text.invoke(QStringLiteral("createTextCursor"));
        doc->main->cursor.invoke(QStringLiteral("gotoStart"), {false});
        Section first;
        first.style = new_section_style(*doc, first.name, first.page);
        doc->main->cursor.put(QStringLiteral("PageDescName"), first.name);
        doc->sections.push_back(first);
        doc->sel.story = doc->main;
        watch_closing(*doc);
        office_->adopt(doc);
        apply_window(*office_, *doc);
    } catch (const Calls::GivenUp &) {
        throw;  // the caller moved on: the record is no longer this call's
    } catch (...) {
        office_->forget(doc);
        Automation::close_unfinished(doc->model, "Word-Server: neues Dokument nicht geschlossen");
        throw;
    }
    return Variant(std::make_shared<WordDocument>(office_, doc));
}

}  // namespace WordServer

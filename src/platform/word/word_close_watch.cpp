/*
 * Registers a listener on the document's model whose disposing callback sets the document's shared
 * atomic `closed` flag, so a document closed by Word or from outside becomes visible to the
 * server.
 */
#include "platform/word/word_close_watch.h"

#include "platform/automation/uno_local.h"

#include <com/sun/star/lang/XEventListener.hpp>
#include <cppuhelper/implbase1.hxx>

namespace WordServer {

namespace {

class ClosingWatch : public cppu::WeakImplHelper1<css::lang::XEventListener> {
public:
    explicit ClosingWatch(std::shared_ptr<std::atomic<bool>> closed) : closed_(std::move(closed)) {}
    // Any disposing event marks the document closed; the event object itself is ignored.
    void SAL_CALL disposing(const css::lang::EventObject &) override { closed_->store(true); }

private:
    // Shared with the Document record, so the flag stays valid while either side holds it.
    std::shared_ptr<std::atomic<bool>> closed_;
};

}  // namespace

void watch_closing(Document &doc) {
    const css::uno::Reference<css::lang::XEventListener> watch(new ClosingWatch(doc.closed));
    doc.model.invoke(QStringLiteral("addEventListener"), {Uno::local_object(css::uno::Any(watch))});
}

}  // namespace WordServer

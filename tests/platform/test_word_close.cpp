#include "common/failing_calls.h"
#include "common/office_docs.h"
#include "common/office_env.h"
#include "platform/automation/automation.h"
#include "platform/automation/uno_local.h"
#include "platform/word/word_wrappers.h"

#include <gtest/gtest.h>

#include <com/sun/star/util/CloseVetoException.hpp>
#include <com/sun/star/util/XCloseListener.hpp>
#include <cppuhelper/implbase1.hxx>
#include <rtl/ref.hxx>

#include <functional>

using namespace Automation;
using failing_calls::Fault;
using failing_calls::FailingCalls;
using office_docs::text_documents;

namespace {

// A close listener of the user's that will not have the document closed.
class Veto : public cppu::WeakImplHelper1<css::util::XCloseListener> {
public:
    void SAL_CALL queryClosing(const css::lang::EventObject &, sal_Bool) override {
        throw css::util::CloseVetoException(rtl::OUString::createFromAscii("Testveto: Dokument bleibt offen"), {});
    }
    void SAL_CALL notifyClosing(const css::lang::EventObject &) override {}
    void SAL_CALL disposing(const css::lang::EventObject &) override {}
};

// How the office refuses to close a document while it lives.
class Refusal {
public:
    virtual ~Refusal() = default;
};

class VetoRefusal : public Refusal {
public:
    explicit VetoRefusal(const Variant &doc) : doc_(doc) { doc_.invoke("addCloseListener", {listener()}); }
    ~VetoRefusal() override { doc_.invoke("removeCloseListener", {listener()}); }

private:
    Variant listener() const {
        return Uno::local_object(css::uno::Any(css::uno::Reference<css::util::XCloseListener>(veto_.get())));
    }
    Variant doc_;
    rtl::Reference<Veto> veto_{new Veto};
};

class FailingClose : public Refusal {
    // The office's close alone: Word's Close is not one of its calls.
    FailingCalls refuse_{Fault::every("close"), {failing_calls::Counted::office}};
};

bool locked(const Variant &doc) { return doc.invoke("hasControllersLocked").toBool(); }

QStringList texts(const Variant &doc) {
    QStringList t;
    const auto e = doc.invoke("getText").invoke("createEnumeration");
    while (e.invoke("hasMoreElements").toBool())
        t << e.invoke("nextElement").invoke("getString").toString();
    return t;
}

class WordCloseTest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_TEST_OFFICE();
        office_env::use();
        office_docs::close_text_documents();
        app.Connect();
    }
    void TearDown() override {
        wdoc.Disconnect();
        app.Disconnect();
        if (office_env::available())
            office_docs::close_text_documents();
    }
    void add_document() {
        app.Documents().invoke("Add", {Variant(), Variant(), Variant(), true});
        wdoc.ConnectTo(app.ActiveDocument());
        const auto docs = text_documents();
        ASSERT_EQ(docs.size(), 1u);
        doc = docs.front();
    }
    void type(const QString &text) const { app.Selection().invoke("TypeText", {text}); }

    TWordApplication app;
    TWordDocument wdoc;
    Variant doc;
};

const QString refusal = "Das Dokument nimmt keinen Text mehr an";

}  // namespace

// A close the office refuses leaves the document open, Word's, and as it was:
// the text kept back for it goes in when screen updating comes on, a story
// that gave up still refuses to save. Lifted, the refusal lets it close.
TEST_F(WordCloseTest, a_refused_close_leaves_the_document_open_and_as_it_was) {
    const struct {
        const char *name;
        std::function<std::unique_ptr<Refusal>(const Variant &)> refuse;
    } refusals[] = {
        {"a close listener's veto", [](const Variant &d) { return std::make_unique<VetoRefusal>(d); }},
        {"the office's close failing", [](const Variant &) { return std::make_unique<FailingClose>(); }},
    };
    const struct {
        const char *name;
        std::function<void()> make;
        QStringList after;  // the office's text once screen updating is on again
    } states[] = {
        {"text kept back",
         [&] {
             app.Set_ScreenUpdating(false);
             type("eins\rzwei");
         },
         {"eins", "zwei"}},
        {"a story that gave up",
         [&] {
             app.Set_ScreenUpdating(false);
             type("eins\rzwei\rdrei");
             // Once the hand-over's text is in, its clean-up is refused too.
             FailingCalls refuse({Fault::every("collapseToEnd"), Fault::every("gotoStart")},
                                 {failing_calls::Counted::all, failing_calls::Name("insertDocumentFromURL")});
             EXPECT_THROW(app.Set_ScreenUpdating(true), Error);
         },
         {"eins", "zwei", ""}},
    };
    for (const auto &state : states)
        for (const auto &refusing : refusals) {
            SCOPED_TRACE(std::string(state.name) + ", " + refusing.name);
            add_document();
            state.make();
            const QStringList shown = texts(doc);
            const bool was_locked = locked(doc);
            const QString title = doc.invoke("getTitle").toString();
            {
                const auto refuse = refusing.refuse(doc);
                EXPECT_THROW(wdoc.Close(false), Error);
            }
            // Open in the office, as it was, and still Word's.
            ASSERT_EQ(text_documents().size(), 1u);
            EXPECT_EQ(texts(doc), shown);
            EXPECT_EQ(locked(doc), was_locked);
            EXPECT_EQ(app.Documents().get("Count").toInt(), 1);
            try {
                EXPECT_EQ(app.ActiveDocument().get("Name").toString(), title);
            } catch (const Error &e) {
                ADD_FAILURE() << "no active document: " << e.what();
            }
            if (was_locked) {
                // Screen updating on reaches it: its text goes in, the lock comes off.
                EXPECT_NO_THROW(app.Set_ScreenUpdating(true));
                EXPECT_FALSE(locked(doc));
            } else {
                try {
                    wdoc.Close(true);
                    ADD_FAILURE() << "closed with saving";
                } catch (const Error &e) {
                    EXPECT_TRUE(QString::fromUtf8(e.what()).contains(refusal)) << e.what();
                }
                EXPECT_THROW(type("x"), Error);
            }
            EXPECT_EQ(texts(doc), state.after);
            EXPECT_NO_THROW(wdoc.Close(false));
            EXPECT_TRUE(text_documents().empty());
            EXPECT_EQ(app.Documents().get("Count").toInt(), 0);
            EXPECT_THROW(app.ActiveDocument(), Error);
            wdoc.Disconnect();
            office_docs::close_text_documents();
            app.Set_ScreenUpdating(true);
        }
}

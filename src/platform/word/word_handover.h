#pragma once

#include "platform/word/word_values.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The text the Word server gathers, and the document it hands the office in
// one call: each run and paragraph with the format typing would have given it.
namespace WordServer {

struct Pending {
    struct Run {
        QString text;
        std::shared_ptr<const Values> format;  // every character value
    };
    struct Paragraph {
        std::vector<Run> runs;
        Values mark;  // the character values of its end
        Values para;  // its paragraph values
        QString page_style;  // the page style it starts a section with, if any
    };

    int start = 0;  // where the paragraph typed into began
    int length = 0;
    // The paragraph style's values: a paragraph or run keeps as its own only
    // what differs from what it would show without it.
    Values style_char, style_para;
    QString parent_style;
    QString font_attributes;  // the font's details besides its name, as the format's attributes
    // The format in effect, as Word carries it: of what is typed next and of
    // the paragraphs it ends or begins.
    Values run, para;
    // The run format in effect, shared by the runs typed in it.
    std::shared_ptr<const Values> shared_run_format;
    std::vector<Paragraph> paragraphs{1};
    // The window's cursor, when it stood where the text goes in at the
    // story's start: the insertion would carry it along, and the office
    // would lay out up to it at every refresh.
    Variant view;

    Paragraph &current() { return paragraphs.back(); }
    // The paragraph at the insertion point takes the format in effect while
    // it is empty, and when a paragraph end is typed at it.
    void format_current() {
        current().mark = run;
        current().para = para;
    }
    void end_paragraph(const QString &page_style = {}) {
        format_current();
        paragraphs.emplace_back();
        current().page_style = page_style;
        format_current();
    }
    // After `run` changed: the runs typed from now on share it.
    void share_run_format() { shared_run_format = std::make_shared<const Values>(run); }
};

// The office makes a format given to all of a paragraph's text the
// paragraph's own: a character after it, taken out again once the text is
// in, keeps it the text's.
bool needs_stand_in(const Pending::Paragraph &para);

// The paragraphs before the last as a text document, and the office's filter
// that reads it. The last paragraph, the one the text went into, joins the
// rest of the paragraph it is put in.
QByteArray handover_document(const Pending &p);
inline const QString handover_filter = QStringLiteral("writer8");
inline const QString handover_suffix = QStringLiteral(".odt");

// The handed-over document in a temporary file, or nothing when it cannot
// be written (disk full, the folder read-only): the console says why, and
// the text goes to the office the ordinary way.
std::unique_ptr<QTemporaryFile> handover_file(const Pending &p);

// Tests: the hook runs once the hand-over file is open, before the document
// is written, and may raise std::system_error to make writing it fail with
// that error.
using HandoverFailureHook = std::function<void()>;
void set_handover_failure_hook(HandoverFailureHook hook);

}  // namespace WordServer

#pragma once

#include "platform/word/word_object.h"

namespace WordServer {

// A span of one story, in Word's positions, taken when it was asked for.
class WordRange : public WordObject {
public:
    WordRange(OfficePtr office, DocumentPtr doc, StoryPtr story, int start, int end)
        : WordObject(std::move(office)), doc_(std::move(doc)), story_(std::move(story)), start_(start), end_(end) {}
    QString typeName() const override { return QStringLiteral("Range"); }
    const DocumentPtr &document() const { return doc_; }
    const StoryPtr &story() const { return story_; }
    int start() const { return start_; }
    int end() const { return end_; }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    QString text();
    DocumentPtr doc_;
    StoryPtr story_;
    int start_, end_;
};

// The paragraphs of a story.
class WordParagraphs : public WordObject {
public:
    WordParagraphs(OfficePtr office, DocumentPtr doc, StoryPtr story)
        : WordObject(std::move(office)), doc_(std::move(doc)), story_(std::move(story)) {}
    QString typeName() const override { return QStringLiteral("Paragraphs"); }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    DocumentPtr doc_;
    StoryPtr story_;
};

class WordParagraph : public WordObject {
public:
    WordParagraph(OfficePtr office, DocumentPtr doc, StoryPtr story, int start, int end)
        : WordObject(std::move(office)), doc_(std::move(doc)), story_(std::move(story)), start_(start), end_(end) {}
    QString typeName() const override { return QStringLiteral("Paragraph"); }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    DocumentPtr doc_;
    StoryPtr story_;
    int start_, end_;
};

// Sections first..last of the document.
class WordSections : public WordObject {
public:
    WordSections(OfficePtr office, DocumentPtr doc, int first, int last)
        : WordObject(std::move(office)), doc_(std::move(doc)), first_(first), last_(last) {}
    QString typeName() const override { return QStringLiteral("Sections"); }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    DocumentPtr doc_;
    int first_, last_;
};

class WordSection : public WordObject {
public:
    WordSection(OfficePtr office, DocumentPtr doc, int index)
        : WordObject(std::move(office)), doc_(std::move(doc)), index_(index) {}
    QString typeName() const override { return QStringLiteral("Section"); }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    DocumentPtr doc_;
    int index_;
};

// The page set-up of sections first..last: a value set goes to each of their
// page styles, a value read comes from the first.
class WordPageSetup : public WordObject {
public:
    WordPageSetup(OfficePtr office, DocumentPtr doc, int first, int last)
        : WordObject(std::move(office)), doc_(std::move(doc)), first_(first), last_(last) {}
    QString typeName() const override { return QStringLiteral("PageSetup"); }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    DocumentPtr doc_;
    int first_, last_;
};

// The sections a span of the main text touches.
std::pair<int, int> sections_of(const Document &doc, int start, int end);

}  // namespace WordServer

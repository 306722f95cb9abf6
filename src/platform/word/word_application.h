#pragma once

#include "platform/word/word_object.h"

namespace WordServer {

// Word.Application on the office: one application per office, whatever
// connection it is reached through.
class WordApplication : public WordObject {
public:
    explicit WordApplication(OfficePtr office) : WordObject(std::move(office)) {}
    QString typeName() const override { return QStringLiteral("Application"); }
    bool runsHere(CallKind kind, const Member &member, const Args &args) const override;

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    QString build();
    void set_visible(bool visible);
    void set_window_state(int state);
    void set_geometry(std::optional<double> OfficeState::*field, double points);
    void quit();
};

// The window of a document.
class WordWindow : public WordObject {
public:
    WordWindow(OfficePtr office, DocumentPtr doc) : WordObject(std::move(office)), doc_(std::move(doc)) {}
    QString typeName() const override { return QStringLiteral("Window"); }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    DocumentPtr doc_;
};

// The window's pane; it has the window's view.
class WordPane : public WordObject {
public:
    WordPane(OfficePtr office, DocumentPtr doc) : WordObject(std::move(office)), doc_(std::move(doc)) {}
    QString typeName() const override { return QStringLiteral("Pane"); }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    DocumentPtr doc_;
};

class WordView : public WordObject {
public:
    WordView(OfficePtr office, DocumentPtr doc) : WordObject(std::move(office)), doc_(std::move(doc)) {}
    QString typeName() const override { return QStringLiteral("View"); }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    DocumentPtr doc_;
};

class WordZoom : public WordObject {
public:
    WordZoom(OfficePtr office, DocumentPtr doc) : WordObject(std::move(office)), doc_(std::move(doc)) {}
    QString typeName() const override { return QStringLiteral("Zoom"); }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    DocumentPtr doc_;
};

// Applies the application's window state and place to a document's window.
void apply_window(const OfficeState &office, Document &doc);
void apply_window_state(const OfficeState &office, int state, Document &doc);

}  // namespace WordServer

/*
 * Wraps an opened document record as Word's Document object: call dispatches members to range,
 * collection and page-setup objects sharing the record, while save_as and close perform SaveAs and
 * Close.
 */
#pragma once

#include "platform/word/word_object.h"

namespace WordServer {

// A document this server opened.
class WordDocument : public WordObject {
public:
    WordDocument(OfficePtr office, DocumentPtr doc) : WordObject(std::move(office)), doc_(std::move(doc)) {}
    QString typeName() const override { return QStringLiteral("Document"); }
    const DocumentPtr &document() const { return doc_; }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    void save_as(const Args &args);
    void close(const Args &args);

    DocumentPtr doc_;
};

}  // namespace WordServer

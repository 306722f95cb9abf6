#pragma once

#include "platform/word/word_object.h"

namespace WordServer {

// Application.Documents: Count is every open text document of the office,
// the user's included; Add makes a new one that becomes the active document.
class WordDocuments : public WordObject {
public:
    explicit WordDocuments(OfficePtr office) : WordObject(std::move(office)) {}
    QString typeName() const override { return QStringLiteral("Documents"); }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    int count();
    Variant add(const Args &args);
};

}  // namespace WordServer

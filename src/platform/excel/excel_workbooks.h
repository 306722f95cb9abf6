/*
 * Presents the office's open spreadsheet documents as Excel's Workbooks collection and answers
 * Count and Add through call. The shared application state decides whether new workbooks open
 * hidden.
 */
#pragma once

#include "platform/excel/excel_application.h"

namespace ExcelServer {

// Application.Workbooks: the office's spreadsheet documents.
class ExcelWorkbooks : public ExcelObject {
public:
    ExcelWorkbooks(OfficePtr office, ApplicationStatePtr state)
        : ExcelObject(std::move(office)), state_(std::move(state)) {}
    QString typeName() const override { return QStringLiteral("Workbooks"); }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    int count();
    Variant add(const Args &args);

    // Shared with the application, which records adopted documents.
    ApplicationStatePtr state_;
};

}  // namespace ExcelServer

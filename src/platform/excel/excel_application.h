#pragma once

#include "platform/excel/excel_object.h"

#include <optional>
#include <vector>

namespace ExcelServer {

// What Excel keeps for its one application window. The office has a window per
// document, so it is applied to the windows of the workbooks this application
// opened, now and when it opens more; other documents stay as they are.
struct ApplicationState {
    bool visible = false;  // an instance reached by automation starts invisible
    bool screen_updating = true;
    std::optional<int> window_state;
    std::optional<double> left, top, width, height;  // points
    std::vector<DocumentPtr> workbooks;               // opened here, oldest first

    ApplicationState() = default;
    ApplicationState(const ApplicationState &) = delete;
    ApplicationState &operator=(const ApplicationState &) = delete;
    // The documents stay open after the application is let go, so they must
    // not stay locked either: their locks are released here, errors logged.
    ~ApplicationState();

    // A workbook this application opened: it gets the window and the locks.
    void adopt(const OfficePtr &office, const DocumentPtr &doc);
    // The workbooks still open. Those the user closed in the office leave the
    // record here, for every loop over the workbooks; a lost connection raises.
    std::vector<DocumentPtr> open_workbooks();
    // Takes back a workbook whose opening failed; it is closed by the caller.
    void forget(const DocumentPtr &doc) noexcept;
};
using ApplicationStatePtr = std::shared_ptr<ApplicationState>;

// The document's container window, asked for once.
Variant document_window(Document &doc);

// Excel.Application.
class ExcelApplication : public ExcelObject {
public:
    explicit ExcelApplication(OfficePtr office);
    QString typeName() const override { return QStringLiteral("Application"); }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    void set_visible(bool visible);
    void set_screen_updating(bool on);
    void set_window_state(int state);
    void set_geometry(std::optional<double> ApplicationState::*field, double points);
    Variant standard_font(bool size);

    ApplicationStatePtr state_;
};

// Application.LanguageSettings: the office's user-interface language.
class ExcelLanguageSettings : public ExcelObject {
public:
    explicit ExcelLanguageSettings(OfficePtr office) : ExcelObject(std::move(office)) {}
    QString typeName() const override { return QStringLiteral("LanguageSettings"); }

protected:
    Variant call(CallKind kind, const Member &member, Args &args) override;

private:
    QString ui_locale();
};

}  // namespace ExcelServer

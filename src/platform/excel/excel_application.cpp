#include "platform/excel/excel_application.h"

#include "platform/excel/excel_server.h"
#include "platform/excel/excel_workbooks.h"
#include "platform/automation/uno_provider.h"
#include "platform/calls/call_thread.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>

namespace ExcelServer {

namespace {

enum AppMember {
    Workbooks, LanguageSettings, Visible, StandardFont, StandardFontSize, WindowState, Left,
    Top, Width, Height, ScreenUpdating
};

// The default font of a new spreadsheet depends on the installation only, so
// it is read once per office.
struct FontCache {
    std::mutex m;
    QHash<QString, std::pair<QString, double>> fonts;
};

FontCache &font_cache() {
    static FontCache c;
    return c;
}

QString office_key() {
    const Uno::Options o = Uno::options();
    return o.pipe + QLatin1Char('|') + o.profile;
}

int to_pixels(double points, double ppi) { return static_cast<int>(std::nearbyint(points * ppi / 72.0)); }

Automation::OfficeWindow &office_window(const OfficePtr &office, Document &doc) {
    if (!doc.frame)
        doc.frame.emplace(document_window(doc), office->smgr);
    return *doc.frame;
}

void apply_geometry(const ApplicationState &s, const OfficePtr &office, Document &doc) {
    using namespace Automation;
    int flags = 0;
    WindowRect place;
    if (s.left) { place.x = to_pixels(*s.left, office->pixels_per_inch); flags |= place_x; }
    if (s.top) { place.y = to_pixels(*s.top, office->pixels_per_inch); flags |= place_y; }
    if (s.width) { place.width = to_pixels(*s.width, office->pixels_per_inch); flags |= place_width; }
    if (s.height) { place.height = to_pixels(*s.height, office->pixels_per_inch); flags |= place_height; }
    office_window(office, doc).set_place(flags, place);
}

void apply_window_state(int state, const OfficePtr &office, Document &doc) {
    using Automation::WindowState;
    office_window(office, doc).set_state(state == xlMaximized   ? WindowState::maximised
                                         : state == xlMinimized ? WindowState::minimised
                                                                : WindowState::normal);
}

void lock(Document &doc) { Automation::lock_document(doc.model, doc.locks, true); }

void unlock(Document &doc) { Automation::unlock_document(doc.model, doc.locks); }

void log_unlock_failure(const std::exception_ptr &failure) { Automation::log_unlock_failure("Excel-Server", failure); }

}  // namespace

Variant document_window(Document &doc) {
    if (!doc.window.isObject())
        doc.window = doc.model.invoke(QStringLiteral("getCurrentController"))
                         .invoke(QStringLiteral("getFrame"))
                         .invoke(QStringLiteral("getContainerWindow"));
    return doc.window;
}

ApplicationState::~ApplicationState() {
    for (const DocumentPtr &doc : workbooks) {
        try {
            unlock(*doc);
        } catch (...) {
            log_unlock_failure(std::current_exception());
        }
    }
}

void ApplicationState::forget(const DocumentPtr &doc) noexcept {
    std::erase(workbooks, doc);
    try {
        unlock(*doc);
    } catch (...) {
        log_unlock_failure(std::current_exception());
    }
}

void ApplicationState::adopt(const OfficePtr &office, const DocumentPtr &doc) {
    workbooks.push_back(doc);
    if (window_state)
        apply_window_state(*window_state, office, *doc);
    apply_geometry(*this, office, *doc);
    if (!screen_updating)
        lock(*doc);
}

std::vector<DocumentPtr> ApplicationState::open_workbooks() {
    std::erase_if(workbooks, [](const DocumentPtr &doc) { return is_closed(*doc); });
    return workbooks;
}

ExcelApplication::ExcelApplication(OfficePtr office)
    : ExcelObject(std::move(office)), state_(std::make_shared<ApplicationState>()) {}

Variant ExcelApplication::call(CallKind kind, const Member &member, Args &args) {
    const int id = member_id({{Workbooks, "Workbooks"},
                              {LanguageSettings, "LanguageSettings"},
                              {Visible, "Visible"},
                              {StandardFont, "StandardFont"},
                              {StandardFontSize, "StandardFontSize"},
                              {WindowState, "WindowState"},
                              {Left, "Left"},
                              {Top, "Top"},
                              {Width, "Width"},
                              {Height, "Height"},
                              {ScreenUpdating, "ScreenUpdating"}},
                             member);
    switch (id) {
    case Workbooks:
        expect_args(kind, member, args, 0, false);
        if (kind == CallKind::Put)
            read_only(member);
        return Variant(std::make_shared<ExcelWorkbooks>(office_, state_));
    case LanguageSettings:
        expect_args(kind, member, args, 0, false);
        if (kind == CallKind::Put)
            read_only(member);
        return Variant(std::make_shared<ExcelLanguageSettings>(office_));
    case StandardFont:
    case StandardFontSize:
        expect_args(kind, member, args, 0, true);
        if (kind == CallKind::Put)
            read_only(member);
        return standard_font(id == StandardFontSize);
    case Visible:
        expect_args(kind, member, args, 0, true);
        if (kind != CallKind::Put)
            return state_->visible;
        set_visible(args.back().toBool());
        return {};
    case ScreenUpdating:
        expect_args(kind, member, args, 0, true);
        if (kind != CallKind::Put)
            return state_->screen_updating;
        set_screen_updating(args.back().toBool());
        return {};
    case WindowState:
        expect_args(kind, member, args, 0, true);
        if (kind != CallKind::Put)
            write_only(member);
        set_window_state(args.back().toInt());
        return {};
    default: {
        expect_args(kind, member, args, 0, true);
        if (kind != CallKind::Put)
            write_only(member);
        const auto field = id == Left ? &ApplicationState::left
                           : id == Top ? &ApplicationState::top
                           : id == Width ? &ApplicationState::width
                                         : &ApplicationState::height;
        set_geometry(field, args.back().toDouble());
        return {};
    }
    }
}

// While the view was locked its input line kept what the current cell held
// then: a formula written and cleared behind the lock stayed in it. Moving the
// cursor off the cell and back makes the view read the cell as it is.
static void reread_current_cell(const Office &office, Document &doc) {
    const Variant controller = doc.model.invoke(QStringLiteral("getCurrentController"));
    const Variant selection = controller.invoke(QStringLiteral("getSelection"));
    if (!selection.isObject() ||
        !selection.invoke(QStringLiteral("supportsService"), {QStringLiteral("com.sun.star.sheet.SheetCellRange")})
             .toBool())
        return;
    const QString where = selection.get(QStringLiteral("AbsoluteName")).toString();
    const Variant start = selection.invoke(QStringLiteral("getRangeAddress"));
    const int column = start.get(QStringLiteral("StartColumn")).toInt();
    const int row = start.get(QStringLiteral("StartRow")).toInt();
    const Variant sheet = controller.invoke(QStringLiteral("getActiveSheet"));
    controller.invoke(QStringLiteral("select"),
                      {sheet.invoke(QStringLiteral("getCellByPosition"), {column == 0 ? 1 : 0, row})});
    const Variant dispatcher =
        office.smgr.invoke(QStringLiteral("createInstance"), {QStringLiteral("com.sun.star.frame.DispatchHelper")});
    dispatcher.invoke(QStringLiteral("executeDispatch"),
                      {controller.invoke(QStringLiteral("getFrame")), QStringLiteral(".uno:GoToCell"), QString(), 0,
                       Variant::array({property_value(QStringLiteral("ToPoint"), where)})});
}

void ExcelApplication::set_visible(bool visible) {
    state_->visible = visible;
    for (const DocumentPtr &doc : state_->open_workbooks())
        office_window(office_, *doc).set_visible(visible);
}

// Excel switches redrawing for the whole application; here every workbook of
// this application holds a controller and an action lock while it is off. Each
// document is locked once, so switching twice the same way changes nothing. A
// document that fails (closed by the user) does not keep the others from
// switching; the first failure is raised afterwards.
void ExcelApplication::set_screen_updating(bool on) {
    std::exception_ptr failure;
    for (const DocumentPtr &doc : state_->open_workbooks()) {
        try {
            if (on) {
                const bool view_was_locked = doc->locks.controllers;
                unlock(*doc);
                // Cosmetic: redrawing is on again whether the view follows or not.
                if (view_was_locked)
                    try {
                        reread_current_cell(*office_, *doc);
                    } catch (const std::exception &e) {
                        qWarning("Excel-Server: Eingabezeile nicht aufgefrischt: %s", e.what());
                    }
            } else {
                lock(*doc);
            }
        } catch (const Calls::GivenUp &) {
            throw;  // the caller moved on: the record is no longer this call's
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    state_->screen_updating = on;
    if (failure)
        std::rethrow_exception(failure);
}

void ExcelApplication::set_window_state(int state) {
    if (state != xlNormal && state != xlMaximized && state != xlMinimized)
        throw Error(QStringLiteral("WindowState"), typeName(),
                    QStringLiteral("unbekannter Fensterzustand %1").arg(state));
    state_->window_state = state;
    for (const DocumentPtr &doc : state_->open_workbooks())
        apply_window_state(state, office_, *doc);
}

void ExcelApplication::set_geometry(std::optional<double> ApplicationState::*field, double points) {
    state_.get()->*field = points;
    ApplicationState only;  // just this one value, the others stay as they are
    only.*field = points;
    for (const DocumentPtr &doc : state_->open_workbooks())
        apply_geometry(only, office_, *doc);
}

// The default cell style of a new spreadsheet, read from a hidden document.
Variant ExcelApplication::standard_font(bool size) {
    const QString key = office_key();
    {
        std::lock_guard lock(font_cache().m);
        if (auto it = font_cache().fonts.constFind(key); it != font_cache().fonts.constEnd())
            return size ? Variant(it->second) : Variant(it->first);
    }
    const Variant doc = office_->desktop.invoke(
        QStringLiteral("loadComponentFromURL"),
        {QStringLiteral("private:factory/scalc"), QStringLiteral("_blank"), 0,
         Variant::array({property_value(QStringLiteral("Hidden"), true)})});
    std::pair<QString, double> font;
    try {
        const Variant style = doc.invoke(QStringLiteral("getStyleFamilies"))
                                  .invoke(QStringLiteral("getByName"), {QStringLiteral("CellStyles")})
                                  .invoke(QStringLiteral("getByName"), {QStringLiteral("Default")});
        font = {style.get(QStringLiteral("CharFontName")).toString(),
                style.get(QStringLiteral("CharHeight")).toDouble()};
    } catch (...) {
        doc.invoke(QStringLiteral("close"), {true});
        throw;
    }
    doc.invoke(QStringLiteral("close"), {true});
    std::lock_guard lock(font_cache().m);
    font_cache().fonts.insert(key, font);
    return size ? Variant(font.second) : Variant(font.first);
}

Variant ExcelLanguageSettings::call(CallKind kind, const Member &member, Args &args) {
    enum { LanguageID };
    member_id({{LanguageID, "LanguageID"}}, member);
    expect_args(kind, member, args, 1, false);
    if (kind == CallKind::Put)
        read_only(member);
    const int which = args.front().toInt();
    // Install, user interface, help, executable mode, previous interface: the
    // office has one language for all of them.
    if (which < 1 || which > 5)
        fail(member, QStringLiteral("unbekannte Sprachart %1").arg(which));
    return language_id(ui_locale());
}

// The language the office's menus are in: the user's choice where there is
// one, else the language the office settled on, else the system's.
QString ExcelLanguageSettings::ui_locale() {
    const Variant provider = office_->smgr.invoke(
        QStringLiteral("createInstance"), {QStringLiteral("com.sun.star.configuration.ConfigurationProvider")});
    const auto read = [&](const QString &path, const QString &name) {
        const Variant access = provider.invoke(
            QStringLiteral("createInstanceWithArguments"),
            {QStringLiteral("com.sun.star.configuration.ConfigurationAccess"),
             Variant::array({property_value(QStringLiteral("nodepath"), path)})});
        return access.invoke(QStringLiteral("getByName"), {name}).toString();
    };
    for (const auto &[path, name] :
         {std::pair{QStringLiteral("/org.openoffice.Office.Linguistic/General"), QStringLiteral("UILocale")},
          std::pair{QStringLiteral("/org.openoffice.Setup/L10N"), QStringLiteral("ooLocale")},
          std::pair{QStringLiteral("/org.openoffice.System/L10N"), QStringLiteral("UILocale")}}) {
        const QString locale = read(path, name);
        if (!locale.isEmpty())
            return locale;
    }
    return QStringLiteral("en-US");
}

}  // namespace ExcelServer

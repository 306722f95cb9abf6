#include "platform/word/word_application.h"

#include "platform/automation/uno_provider.h"
#include "platform/word/word_document.h"
#include "platform/word/word_documents.h"
#include "platform/word/word_selection.h"
#include "platform/word/word_server.h"

#include <cmath>
#include <mutex>

namespace WordServer {

namespace {

// com.sun.star.view.DocumentZoomType.
constexpr int zoom_optimal = 0, zoom_page_width = 1, zoom_entire_page = 2, zoom_by_value = 3;

int to_pixels(double points, double ppi) { return static_cast<int>(std::nearbyint(points * ppi / 72.0)); }

void apply_geometry(const OfficeState &s, std::optional<double> OfficeState::*only, Document &doc) {
    using namespace Automation;
    int flags = 0;
    WindowRect place;
    const auto wanted = [&](std::optional<double> OfficeState::*field) { return (!only || only == field) && s.*field; };
    if (wanted(&OfficeState::left)) { place.x = to_pixels(*s.left, s.pixels_per_inch); flags |= place_x; }
    if (wanted(&OfficeState::top)) { place.y = to_pixels(*s.top, s.pixels_per_inch); flags |= place_y; }
    if (wanted(&OfficeState::width)) { place.width = to_pixels(*s.width, s.pixels_per_inch); flags |= place_width; }
    if (wanted(&OfficeState::height)) { place.height = to_pixels(*s.height, s.pixels_per_inch); flags |= place_height; }
    doc.office_window(s.smgr).set_place(flags, place);
}

std::mutex build_mutex;
QHash<QString, QString> builds;  // per office: its version

}  // namespace

void apply_window_state(const OfficeState &office, int state, Document &doc) {
    using Automation::WindowState;
    if (state != wdWindowStateNormal && state != wdWindowStateMaximize && state != wdWindowStateMinimize)
        throw Error(QStringLiteral("WindowState"), QStringLiteral("Window"),
                    QStringLiteral("unbekannter Fensterzustand %1").arg(state));
    doc.office_window(office.smgr)
        .set_state(state == wdWindowStateMaximize   ? WindowState::maximised
                   : state == wdWindowStateMinimize ? WindowState::minimised
                                                    : WindowState::normal);
}

void apply_window(const OfficeState &office, Document &doc) {
    if (office.window_state)
        apply_window_state(office, *office.window_state, doc);
    apply_geometry(office, nullptr, doc);
}

// The selection object is made here; what it does later reaches the office itself.
bool WordApplication::runsHere(CallKind kind, const Member &member, const Args &) const {
    return kind == CallKind::Get && member.dispid < 0 && member.name.compare(QLatin1String("Selection"), Qt::CaseInsensitive) == 0;
}

Variant WordApplication::call(CallKind kind, const Member &member, Args &args) {
    enum {
        Version, Build, Documents, ActiveDocument, ActiveWindow, Selection, Visible, Activate,
        WindowState, Left, Top, Width, Height, ScreenUpdating, CentimetersToPoints, Quit, Name
    };
    const int id = member_id({{Version, "Version"},
                              {Build, "Build"},
                              {Documents, "Documents"},
                              {ActiveDocument, "ActiveDocument"},
                              {ActiveWindow, "ActiveWindow"},
                              {Selection, "Selection"},
                              {Visible, "Visible"},
                              {Activate, "Activate"},
                              {WindowState, "WindowState"},
                              {Left, "Left"},
                              {Top, "Top"},
                              {Width, "Width"},
                              {Height, "Height"},
                              {ScreenUpdating, "ScreenUpdating"},
                              {CentimetersToPoints, "CentimetersToPoints"},
                              {Quit, "Quit"},
                              {Name, "Name"}},
                             member);
    switch (id) {
    case Version:
        property(kind, member, args, false);
        return QStringLiteral("16.0");
    case Build:
        property(kind, member, args, false);
        return build();
    case Name:
        property(kind, member, args, false);
        return QStringLiteral("Microsoft Word");
    case Documents:
        property(kind, member, args, false);
        return Variant(std::make_shared<WordDocuments>(office_));
    case ActiveDocument:
        property(kind, member, args, false);
        return Variant(std::make_shared<WordDocument>(office_, office_->active_document(member.name)));
    case ActiveWindow:
        property(kind, member, args, false);
        return Variant(std::make_shared<WordWindow>(office_, office_->active_document(member.name)));
    case Selection:
        property(kind, member, args, false);
        return Variant(std::make_shared<WordSelection>(office_, office_->active_document(member.name)));
    case Visible:
        property(kind, member, args, true);
        if (kind != CallKind::Put)
            return office_->visible;
        set_visible(args.back().toBool());
        return {};
    case Activate:
        expect_args(kind, member, args, 0, 0);
        if (const DocumentPtr doc = office_->active.lock())
            doc->container_window().invoke(QStringLiteral("toFront"));
        return {};
    case ScreenUpdating:
        property(kind, member, args, true);
        if (kind != CallKind::Put)
            return office_->screen_updating;
        office_->set_screen_updating(args.back().toBool());
        return {};
    case WindowState:
        property(kind, member, args, true);
        if (kind != CallKind::Put)
            return office_->window_state.value_or(wdWindowStateNormal);
        set_window_state(args.back().toInt());
        return {};
    case Left:
    case Top:
    case Width:
    case Height: {
        property(kind, member, args, true);
        const auto field = id == Left ? &OfficeState::left
                           : id == Top ? &OfficeState::top
                           : id == Width ? &OfficeState::width
                                         : &OfficeState::height;
        if (kind != CallKind::Put)
            return (office_.get()->*field).value_or(0.0);
        set_geometry(field, args.back().toDouble());
        return {};
    }
    case CentimetersToPoints:
        expect_args(kind, member, args, 1, 1);
        // Word computes in single precision.
        return double(static_cast<float>(static_cast<float>(args[0].toDouble()) * 72.0f / 2.54f));
    default:
        expect_args(kind, member, args, 0, 3);
        quit();
        return {};
    }
}

// The office's own version, as Word's build number stands beside its version.
QString WordApplication::build() {
    const QString key = Uno::options().pipe;
    {
        std::lock_guard lock(build_mutex);
        if (const auto it = builds.constFind(key); it != builds.constEnd())
            return *it;
    }
    const Variant provider = office_->smgr.invoke(
        QStringLiteral("createInstance"), {QStringLiteral("com.sun.star.configuration.ConfigurationProvider")});
    const Variant access = provider.invoke(
        QStringLiteral("createInstanceWithArguments"),
        {QStringLiteral("com.sun.star.configuration.ConfigurationAccess"),
         Variant::array({property_value(QStringLiteral("nodepath"), QStringLiteral("/org.openoffice.Setup/Product"))})});
    QString version = access.invoke(QStringLiteral("getByName"), {QStringLiteral("ooSetupVersionAboutBox")}).toString();
    if (version.isEmpty())
        version = access.invoke(QStringLiteral("getByName"), {QStringLiteral("ooSetupVersion")}).toString();
    std::lock_guard lock(build_mutex);
    builds.insert(key, version);
    return version;
}

void WordApplication::set_visible(bool visible) {
    office_->visible = visible;
    // A hidden window keeps no place or state: they are given again once shown.
    for (const DocumentPtr &doc : office_->documents) {
        doc->office_window(office_->smgr).set_visible(visible);
        if (visible)
            apply_window(*office_, *doc);
    }
}

void WordApplication::set_window_state(int state) {
    if (state != wdWindowStateNormal && state != wdWindowStateMaximize && state != wdWindowStateMinimize)
        throw Error(QStringLiteral("WindowState"), typeName(),
                    QStringLiteral("unbekannter Fensterzustand %1").arg(state));
    office_->window_state = state;
    for (const DocumentPtr &doc : office_->documents)
        apply_window_state(*office_, state, *doc);
}

void WordApplication::set_geometry(std::optional<double> OfficeState::*field, double points) {
    office_.get()->*field = points;
    for (const DocumentPtr &doc : office_->documents)
        apply_geometry(*office_, field, *doc);
}

// Ends the office only when it holds no document at all, the user's included;
// otherwise the office goes on as it is.
void WordApplication::quit() {
    const Variant components = office_->desktop.invoke(QStringLiteral("getComponents"))
                                   .invoke(QStringLiteral("createEnumeration"));
    if (components.invoke(QStringLiteral("hasMoreElements")).toBool())
        return;
    office_->documents.clear();
    try {
        office_->desktop.invoke(QStringLiteral("terminate"));
    } catch (const Error &e) {
        // An office that ends drops the connection while answering.
        qInfo("Word-Server: LibreOffice beendet (%s)", e.what());
    }
}

Variant WordWindow::call(CallKind kind, const Member &member, Args &args) {
    enum { WindowState, View, ActivePane, Activate };
    const int id = member_id({{WindowState, "WindowState"}, {View, "View"}, {ActivePane, "ActivePane"},
                              {Activate, "Activate"}},
                             member);
    switch (id) {
    case WindowState: {
        property(kind, member, args, true);
        if (kind == CallKind::Put) {
            apply_window_state(*office_, args.back().toInt(), *doc_);
            return {};
        }
        switch (doc_->office_window(office_->smgr).state()) {
        case Automation::WindowState::maximised: return wdWindowStateMaximize;
        case Automation::WindowState::minimised: return wdWindowStateMinimize;
        default: return wdWindowStateNormal;
        }
    }
    case View:
        property(kind, member, args, false);
        return Variant(std::make_shared<WordView>(office_, doc_));
    case ActivePane:
        property(kind, member, args, false);
        return Variant(std::make_shared<WordPane>(office_, doc_));
    default:
        expect_args(kind, member, args, 0, 0);
        office_->active = doc_;
        doc_->container_window().invoke(QStringLiteral("toFront"));
        return {};
    }
}

Variant WordPane::call(CallKind kind, const Member &member, Args &args) {
    enum { View };
    member_id({{View, "View"}}, member);
    property(kind, member, args, false);
    return Variant(std::make_shared<WordView>(office_, doc_));
}

Variant WordView::call(CallKind kind, const Member &member, Args &args) {
    enum { ShowFieldCodes, Zoom };
    const int id = member_id({{ShowFieldCodes, "ShowFieldCodes"}, {Zoom, "Zoom"}}, member);
    if (id == Zoom) {
        property(kind, member, args, false);
        return Variant(std::make_shared<WordZoom>(office_, doc_));
    }
    property(kind, member, args, true);
    if (kind != CallKind::Put)
        return doc_->show_field_codes;
    const bool show = args.back().toBool();
    doc_->controller.invoke(QStringLiteral("getViewSettings")).put(QStringLiteral("ShowFieldCommands"), show);
    doc_->show_field_codes = show;
    return {};
}

Variant WordZoom::call(CallKind kind, const Member &member, Args &args) {
    enum { PageFit, Percentage };
    const int id = member_id({{PageFit, "PageFit"}, {Percentage, "Percentage"}}, member);
    property(kind, member, args, true);
    const Variant settings = doc_->controller.invoke(QStringLiteral("getViewSettings"));
    if (id == Percentage) {
        if (kind != CallKind::Put)
            return settings.get(QStringLiteral("ZoomValue"));
        const int percent = args.back().toInt();
        if (percent < 10 || percent > 500)
            fail(member, QStringLiteral("Zoomfaktor %1 außerhalb von 10 bis 500").arg(percent));
        settings.put(QStringLiteral("ZoomType"), zoom_by_value);
        settings.put(QStringLiteral("ZoomValue"), percent);
        return {};
    }
    if (kind != CallKind::Put) {
        switch (settings.get(QStringLiteral("ZoomType")).toInt()) {
        case zoom_page_width: return wdPageFitBestFit;
        case zoom_entire_page: return wdPageFitFullPage;
        case zoom_optimal: return wdPageFitTextFit;
        default: return wdPageFitNone;
        }
    }
    switch (args.back().toInt()) {
    case wdPageFitNone: settings.put(QStringLiteral("ZoomType"), zoom_by_value); break;
    case wdPageFitFullPage: settings.put(QStringLiteral("ZoomType"), zoom_entire_page); break;
    case wdPageFitBestFit: settings.put(QStringLiteral("ZoomType"), zoom_page_width); break;
    case wdPageFitTextFit: settings.put(QStringLiteral("ZoomType"), zoom_optimal); break;
    default: fail(member, QStringLiteral("unbekannte Einpassung %1").arg(args.back().toInt()));
    }
    return {};
}

}  // namespace WordServer

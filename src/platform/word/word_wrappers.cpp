/*
 * Thin wrappers over a Word automation connection: the application, document, font and
 * paragraph-format classes each hold a Variant interface and turn every getter, setter and method
 * into a get, put or invoke of the same-named member on it. The application creates its interface
 * on first use from the "Word.Application" ProgID after registering the server class. Document,
 * font and paragraph format are instead attached to an existing Variant with ConnectTo and reach
 * it through connected_interface. Disconnect clears the interface, and the application then
 * connects again on its next use.
 */
#include "platform/word/word_wrappers.h"

#include "platform/automation/office_object.h"
#include "platform/word/word_server.h"

using Automation::CallKind;
using Automation::Error;
using Automation::connect_to;
using Automation::connected_interface;
using Automation::Variant;

// Passes "Connect" as the Error's first argument and keeps source and code for callers to read.
EOleException::EOleException(const QString &message, const QString &source, int errorCode)
    : Error(QStringLiteral("Connect"), source, message), Source(source), ErrorCode(errorCode) {}

// Returns at once when connected, so register_class runs only on each new connection, before the
// object is created.
void TWordApplication::Connect() {
    if (connected())
        return;
    WordServer::register_class();
    const QString progid = QStringLiteral("Word.Application");
    try {
        intf_ = Automation::CreateOleObject(progid);
    } catch (const EOleException &) {
        throw;
    } catch (const std::exception &e) {
        // As Windows reports a server that could not be started; the cause
        // stays readable in the message.
        throw EOleException(QStringLiteral("Ausführung des Servers fehlgeschlagen (%1)")
                                .arg(QString::fromUtf8(e.what())),
                            progid, WordServer::CO_E_SERVER_EXEC_FAILURE);
    }
}

// After this the next DefaultInterface call connects anew.
void TWordApplication::Disconnect() { intf_.clear(); }

// Connects on first use even from const callers, hence the const_cast; a failed connection throws
// the EOleException from Connect.
const Variant &TWordApplication::DefaultInterface() const {
    if (!connected())
        const_cast<TWordApplication *>(this)->Connect();
    return intf_;
}

// Read from the application on each call, not cached.
QString TWordApplication::Version() const { return DefaultInterface().get(QStringLiteral("Version")).toString(); }

QString TWordApplication::Build() const { return DefaultInterface().get(QStringLiteral("Build")).toString(); }

Variant TWordApplication::Documents() const { return DefaultInterface().get(QStringLiteral("Documents")); }

Variant TWordApplication::ActiveDocument() const {
    return DefaultInterface().get(QStringLiteral("ActiveDocument"));
}

Variant TWordApplication::ActiveWindow() const { return DefaultInterface().get(QStringLiteral("ActiveWindow")); }

Variant TWordApplication::Selection() const { return DefaultInterface().get(QStringLiteral("Selection")); }

// Setters are const, since they change only the remote object and not the wrapper.
void TWordApplication::Set_Visible(bool visible) const { DefaultInterface().put(QStringLiteral("Visible"), visible); }

bool TWordApplication::Get_Visible() const { return DefaultInterface().get(QStringLiteral("Visible")).toBool(); }

void TWordApplication::Activate() const { DefaultInterface().invoke(QStringLiteral("Activate")); }

void TWordApplication::Set_WindowState(int state) const {
    DefaultInterface().put(QStringLiteral("WindowState"), state);
}

void TWordApplication::Set_Left(int points) const { DefaultInterface().put(QStringLiteral("Left"), points); }

void TWordApplication::Set_Top(int points) const { DefaultInterface().put(QStringLiteral("Top"), points); }

void TWordApplication::Set_Width(int points) const { DefaultInterface().put(QStringLiteral("Width"), points); }

void TWordApplication::Set_Height(int points) const { DefaultInterface().put(QStringLiteral("Height"), points); }

void TWordApplication::Set_ScreenUpdating(bool on) const {
    DefaultInterface().put(QStringLiteral("ScreenUpdating"), on);
}

bool TWordApplication::Get_ScreenUpdating() const {
    return DefaultInterface().get(QStringLiteral("ScreenUpdating")).toBool();
}

// The float goes over as a double and the answer is narrowed back to float.
float TWordApplication::CentimetersToPoints(float centimeters) const {
    return static_cast<float>(
        DefaultInterface().invoke(QStringLiteral("CentimetersToPoints"), {double(centimeters)}).toDouble());
}

void TWordApplication::Quit() const { DefaultInterface().invoke(QStringLiteral("Quit")); }

// Unlike the application, a document never creates its interface; it is handed one here.
void TWordDocument::ConnectTo(const Variant &document) { connect_to(intf_, document, "TWordDocument"); }

void TWordDocument::Disconnect() { intf_.clear(); }

// Every member below goes through this, so none works before ConnectTo.
const Variant &TWordDocument::DefaultInterface() const { return connected_interface(intf_, "TWordDocument"); }

void TWordDocument::Activate() const { DefaultInterface().invoke(QStringLiteral("Activate")); }

Variant TWordDocument::PageSetup() const { return DefaultInterface().get(QStringLiteral("PageSetup")); }

Variant TWordDocument::Range(const Variant &start, const Variant &end) const {
    return DefaultInterface().invoke(QStringLiteral("Range"), {start, end});
}

Variant TWordDocument::Content() const { return DefaultInterface().get(QStringLiteral("Content")); }

Variant TWordDocument::Paragraphs() const { return DefaultInterface().get(QStringLiteral("Paragraphs")); }

Variant TWordDocument::Sections() const { return DefaultInterface().get(QStringLiteral("Sections")); }

Variant TWordDocument::InlineShapes() const { return DefaultInterface().get(QStringLiteral("InlineShapes")); }

Variant TWordDocument::Shapes() const { return DefaultInterface().get(QStringLiteral("Shapes")); }

// Both Variants go over as given, so the caller chooses the name and format.
void TWordDocument::SaveAs(const Variant &fileName, const Variant &fileFormat) const {
    DefaultInterface().invoke(QStringLiteral("SaveAs"), {fileName, fileFormat});
}

// The three arguments are passed in this order.
void TWordDocument::Close(const Variant &saveChanges, const Variant &originalFormat,
                          const Variant &routeDocument) const {
    DefaultInterface().invoke(QStringLiteral("Close"), {saveChanges, originalFormat, routeDocument});
}

void TWordFont::ConnectTo(const Variant &font) { connect_to(intf_, font, "TWordFont"); }

void TWordFont::Disconnect() { intf_.clear(); }

const Variant &TWordFont::DefaultInterface() const { return connected_interface(intf_, "TWordFont"); }

QString TWordFont::Get_Name() const { return DefaultInterface().get(QStringLiteral("Name")).toString(); }

void TWordFont::Set_Name(const QString &name) const { DefaultInterface().put(QStringLiteral("Name"), name); }

// Size is read as a double and narrowed to float; Set_Size widens it again.
float TWordFont::Get_Size() const {
    return static_cast<float>(DefaultInterface().get(QStringLiteral("Size")).toDouble());
}

void TWordFont::Set_Size(float points) const { DefaultInterface().put(QStringLiteral("Size"), double(points)); }

// Bold, italic and underline are kept as ints, not bools, and passed through unchanged both ways.
int TWordFont::Get_Bold() const { return DefaultInterface().get(QStringLiteral("Bold")).toInt(); }

void TWordFont::Set_Bold(int bold) const { DefaultInterface().put(QStringLiteral("Bold"), bold); }

int TWordFont::Get_Italic() const { return DefaultInterface().get(QStringLiteral("Italic")).toInt(); }

void TWordFont::Set_Italic(int italic) const { DefaultInterface().put(QStringLiteral("Italic"), italic); }

int TWordFont::Get_Underline() const { return DefaultInterface().get(QStringLiteral("Underline")).toInt(); }

void TWordFont::Set_Underline(int underline) const {
    DefaultInterface().put(QStringLiteral("Underline"), underline);
}

void TWordParagraphFormat::ConnectTo(const Variant &format) { connect_to(intf_, format, "TWordParagraphFormat"); }

void TWordParagraphFormat::Disconnect() { intf_.clear(); }

const Variant &TWordParagraphFormat::DefaultInterface() const { return connected_interface(intf_, "TWordParagraphFormat"); }

// The automatic-spacing switches take an int, passed through as given.
void TWordParagraphFormat::Set_SpaceBeforeAuto(int on) const {
    DefaultInterface().put(QStringLiteral("SpaceBeforeAuto"), on);
}

void TWordParagraphFormat::Set_SpaceAfterAuto(int on) const {
    DefaultInterface().put(QStringLiteral("SpaceAfterAuto"), on);
}

// Spacings in points are widened from float to double for the office and narrowed back when read.
void TWordParagraphFormat::Set_SpaceBefore(float points) const {
    DefaultInterface().put(QStringLiteral("SpaceBefore"), double(points));
}

float TWordParagraphFormat::Get_SpaceBefore() const {
    return static_cast<float>(DefaultInterface().get(QStringLiteral("SpaceBefore")).toDouble());
}

void TWordParagraphFormat::Set_SpaceAfter(float points) const {
    DefaultInterface().put(QStringLiteral("SpaceAfter"), double(points));
}

float TWordParagraphFormat::Get_SpaceAfter() const {
    return static_cast<float>(DefaultInterface().get(QStringLiteral("SpaceAfter")).toDouble());
}

// The rule is an int passed through unchanged both ways.
void TWordParagraphFormat::Set_LineSpacingRule(int rule) const {
    DefaultInterface().put(QStringLiteral("LineSpacingRule"), rule);
}

int TWordParagraphFormat::Get_LineSpacingRule() const {
    return DefaultInterface().get(QStringLiteral("LineSpacingRule")).toInt();
}

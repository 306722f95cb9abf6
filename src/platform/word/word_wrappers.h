#pragma once

#include "platform/automation/variant.h"

// Wrapper components of Word's application, a document, a font and a
// paragraph format. Creating one starts nothing. The application wrapper
// reaches Word (the office already running, else a new one) on Connect, or on
// its first use before Connect; Disconnect lets go and closes neither the
// office nor a document. The other wrappers attach with ConnectTo to an object
// Word handed out; used while not attached they raise. Every call is a
// late-bound call through Automation::call, so its failures arrive as
// Automation::Error.

// A failed automation call that carries the server's source and error code,
// as a failed Connect reports it.
class EOleException : public Automation::Error {
public:
    EOleException(const QString &message, const QString &source, int errorCode);
    QString Source;
    int ErrorCode;
};

class TWordApplication {
public:
    // Raises EOleException (code 0x80080005) when no office can be reached.
    void Connect();
    void Disconnect();
    bool connected() const { return intf_.isObject(); }
    // The application object; connects first.
    const Automation::Variant &DefaultInterface() const;

    QString Version() const;
    QString Build() const;
    Automation::Variant Documents() const;
    Automation::Variant ActiveDocument() const;
    Automation::Variant ActiveWindow() const;
    Automation::Variant Selection() const;
    void Set_Visible(bool visible) const;
    bool Get_Visible() const;
    void Activate() const;
    void Set_WindowState(int state) const;
    void Set_Left(int points) const;
    void Set_Top(int points) const;
    void Set_Width(int points) const;
    void Set_Height(int points) const;
    void Set_ScreenUpdating(bool on) const;
    bool Get_ScreenUpdating() const;
    float CentimetersToPoints(float centimeters) const;
    // Ends the office only when no document of any kind is open.
    void Quit() const;

private:
    mutable Automation::Variant intf_;
};

class TWordDocument {
public:
    void ConnectTo(const Automation::Variant &document);
    void Disconnect();
    bool connected() const { return intf_.isObject(); }
    const Automation::Variant &DefaultInterface() const;

    void Activate() const;
    Automation::Variant PageSetup() const;
    Automation::Variant Range(const Automation::Variant &start, const Automation::Variant &end) const;
    Automation::Variant Content() const;
    Automation::Variant Paragraphs() const;
    Automation::Variant Sections() const;
    Automation::Variant InlineShapes() const;
    Automation::Variant Shapes() const;
    // A local file name; format 0 (wdFormatDocument) writes Word 97-2003.
    void SaveAs(const Automation::Variant &fileName, const Automation::Variant &fileFormat = {}) const;
    void Close(const Automation::Variant &saveChanges = {}, const Automation::Variant &originalFormat = {},
               const Automation::Variant &routeDocument = {}) const;

private:
    Automation::Variant intf_;
};

// Attached to the selection's Font: a value set here formats the text typed
// next at the insertion point, in the main text or in a text box.
class TWordFont {
public:
    void ConnectTo(const Automation::Variant &font);
    void Disconnect();
    bool connected() const { return intf_.isObject(); }
    const Automation::Variant &DefaultInterface() const;

    QString Get_Name() const;
    void Set_Name(const QString &name) const;
    float Get_Size() const;
    void Set_Size(float points) const;
    // Bold and Italic take Word's True (-1 or 1) and False (0); Underline
    // takes wdUnderlineNone (0) and wdUnderlineSingle (1).
    int Get_Bold() const;
    void Set_Bold(int bold) const;
    int Get_Italic() const;
    void Set_Italic(int italic) const;
    int Get_Underline() const;
    void Set_Underline(int underline) const;

private:
    Automation::Variant intf_;
};

// Attached to the selection's ParagraphFormat, like TWordFont.
class TWordParagraphFormat {
public:
    void ConnectTo(const Automation::Variant &format);
    void Disconnect();
    bool connected() const { return intf_.isObject(); }
    const Automation::Variant &DefaultInterface() const;

    void Set_SpaceBeforeAuto(int on) const;
    void Set_SpaceAfterAuto(int on) const;
    void Set_SpaceBefore(float points) const;
    float Get_SpaceBefore() const;
    void Set_SpaceAfter(float points) const;
    float Get_SpaceAfter() const;
    void Set_LineSpacingRule(int rule) const;
    int Get_LineSpacingRule() const;

private:
    Automation::Variant intf_;
};

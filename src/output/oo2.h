#pragma once

#include "foundation/feld.h"
#include "platform/automation/variant.h"

#include <QString>
#include <cstdint>
#include <stdexcept>

// The connection of the document output to OpenOffice/LibreOffice and the
// small UNO helpers of the Writer road. Every object is a late-bound variant;
// the spreadsheet layer keeps a connection of its own (Oo_com).
namespace Oo2 {

using Automation::Variant;

// Set by init_oo.
extern Variant ServiceManager;
extern Variant StarDesktop;
extern Variant oDisp;
extern Variant oIntrospection;
extern Variant oReflection;
extern Variant oSize;
extern Variant oPosition;
// The Writer road's document and what it works with.
extern Variant oDocument;
extern Variant oText;
extern Variant oCursor;
extern Variant oWindow;
extern Variant oViewSettings;
extern Variant oStyle;
extern Variant oFrame;
extern Variant oFrameCursor;
extern Variant oBorder;
extern Variant oGraphic;
extern Variant owurscht;
extern Variant oConst;
extern Variant xx;

// The product name of the connected office; filled once by init_oo.
extern QString oo_version;

extern const Feld<QString, 1, 7> URLprefix;

// A helper of the Writer road could not do its work; the text says what.
class EOOoError : public std::runtime_error {
public:
    explicit EOOoError(const QString &msg) : std::runtime_error(msg.toStdString()) {}
    QString meldung() const { return QString::fromUtf8(what()); }
};

// Empty, null or a cleared object reference.
bool isNullEmpty(const Variant &thisVariant);

// The office's service manager (starts the office or attaches to it).
Variant GetProcessServiceManager();
Variant CreateUnoService(const QString &serviceName);
// One struct for indexMax < 0, else an array 0..indexMax of structs.
Variant CreateUnoStruct(const QString &structName, std::int32_t indexMax);
// Name/value pairs to an array of com.sun.star.beans.PropertyValue.
Variant CreateProperties(const Automation::Args &propertyList);
// An array without elements: the arguments of a dispatch without any.
Variant dummyArray();

// Runs a ".uno:" command on the frame of oDocument (the desktop's current
// frame while there is no document); the office's DispatchResultEvent.
Variant execDispatch(const QString &Command, const Variant &params);
void pasteFromClipboard();
void escape();

// A file name, a mail address or a URL as the office takes it: local paths
// become file URLs (a relative one from the working directory), a leading
// scheme is kept, a text with "@" gets "mailto:";
// characters outside letters, digits and a few punctuation marks are escaped,
// from 128 on as their UTF-8 bytes.
QString convertToURL(const QString &winAddr);
// The file URL of a local file name; empty when the name is a URL of another
// scheme (a web or mail address, a macro), which must not reach the office.
QString lokale_datei_url(const QString &name);

QString get_oo_version();

// Connects unless the connection held is alive; the exceptions of the
// connection reach the caller.
void init_oo();
// Lets go of the connection objects; the documents stay open in the office.
void disconnect_oo();

void init();

}  // namespace Oo2

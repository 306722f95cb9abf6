#include "platform/system/clipboard.h"

#include "platform/automation/automation.h"
#include "platform/automation/office_object.h"
#include "platform/automation/uno_local.h"
#include "platform/automation/uno_provider.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <utility>

#include <com/sun/star/datatransfer/DataFlavor.hpp>
#include <com/sun/star/datatransfer/UnsupportedFlavorException.hpp>
#include <com/sun/star/datatransfer/XTransferable.hpp>
#include <cppuhelper/implbase1.hxx>

namespace Clipboard {

using namespace css;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using rtl::OUString;

namespace {

FailureHook failure_hook;

void pruefen(Schritt s) {
    if (failure_hook)
        failure_hook(s);
}

constexpr char png_mime[] = "image/png";

// The PNG bytes for the office. It reads them on a bridge thread while the
// hand-over inserts them: the bytes never change and nothing else is touched.
class PngTransferable : public cppu::WeakImplHelper1<datatransfer::XTransferable> {
public:
    explicit PngTransferable(const QByteArray &png)
        : bytes_(reinterpret_cast<const sal_Int8 *>(png.constData()), static_cast<sal_Int32>(png.size())) {}

    Any SAL_CALL getTransferData(const datatransfer::DataFlavor &flavor) override {
        if (!isDataFlavorSupported(flavor))
            throw datatransfer::UnsupportedFlavorException(flavor.MimeType, static_cast<cppu::OWeakObject *>(this));
        return Any(bytes_);
    }

    Sequence<datatransfer::DataFlavor> SAL_CALL getTransferDataFlavors() override {
        datatransfer::DataFlavor f;
        f.MimeType = png_mime;
        f.HumanPresentableName = "PNG";
        f.DataType = cppu::UnoType<Sequence<sal_Int8>>::get();
        return Sequence<datatransfer::DataFlavor>(&f, 1);
    }

    // "image/png", with or without parameters.
    sal_Bool SAL_CALL isDataFlavorSupported(const datatransfer::DataFlavor &flavor) override {
        const sal_Int32 semikolon = flavor.MimeType.indexOf(';');
        const OUString typ = semikolon < 0 ? flavor.MimeType : flavor.MimeType.copy(0, semikolon);
        return typ.trim().equalsIgnoreAsciiCase(png_mime);
    }

private:
    const Sequence<sal_Int8> bytes_;
};

// The office's clipboard while it holds a picture of ours.
Automation::Variant office_ablage;

// The office's clipboard is emptied before the connection or the program
// goes, as the program's own clipboard is emptied when it ends.
void office_freigeben() {
    Automation::Variant ablage;
    std::swap(ablage, office_ablage);
    if (!ablage.isObject())
        return;
    try {
        ablage.invoke(QStringLiteral("setContents"), {Automation::Variant(), Automation::Variant()});
    } catch (const Automation::Error &e) {
        qWarning("Zwischenablage von LibreOffice leeren: %s", e.what());
    }
}

void an_qt_uebergeben(const QImage &bild) {
    pruefen(Schritt::qt);
    QClipboard *cb = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                         ? QGuiApplication::clipboard()
                         : nullptr;
    if (!cb)
        throw Fehler(QStringLiteral("Keine Zwischenablage: das Programm hat keine Oberfläche"));
    cb->setImage(bild);
    const QMimeData *m = cb->mimeData();
    if (!m || !m->hasImage())
        throw Fehler(QStringLiteral("Die Zwischenablage hat das Bild nicht übernommen"));
}

}  // namespace

Fehler::Fehler(const QString &meldung) : std::runtime_error(meldung.toStdString()) {}

// The office's clipboard gets a copy the office made itself: the picture
// pasted into a hidden text document of its own (as a paste anywhere inserts
// it), copied there with the office's own Copy, the document closed. An
// object of ours on the office's clipboard would outlive the program however
// it ends (killed, cut off, given up) as a dead proxy, and every office call
// that looks at the clipboard (Calc updating its paste state on a formula)
// would fail. The office's Copy, unlike a copy set from outside, also lets go
// of it before the office's modules end: set from outside, a copy of the
// office's own aborted the office at its end.
void an_office_uebergeben(const QByteArray &png) {
    if (!Uno::connected())
        return;
    pruefen(Schritt::office);
    try {
        const Automation::Variant smgr = Uno::service_manager();
        const Automation::Variant clipboard = smgr.invoke(
            QStringLiteral("createInstance"), {QStringLiteral("com.sun.star.datatransfer.clipboard.SystemClipboard")});
        // Before the connection goes; and when the application object goes,
        // the connection goes with it.
        static const bool angemeldet = [] {
            Uno::on_disconnect(office_freigeben);
            qAddPostRoutine([] {
                office_freigeben();
                Uno::disconnect();
            });
            return true;
        }();
        (void)angemeldet;
        // A picture of before must not pass for this one.
        clipboard.invoke(QStringLiteral("setContents"), {Automation::Variant(), Automation::Variant()});
        office_ablage = clipboard;
        const Automation::Variant doc =
            smgr.invoke(QStringLiteral("createInstance"), {QStringLiteral("com.sun.star.frame.Desktop")})
                .invoke(QStringLiteral("loadComponentFromURL"),
                        {QStringLiteral("private:factory/swriter"), QStringLiteral("_blank"), 0,
                         Automation::Variant::array({Automation::property_value(QStringLiteral("Hidden"), true)})});
        try {
            const Automation::Variant ansicht = doc.invoke(QStringLiteral("getCurrentController"));
            const Reference<datatransfer::XTransferable> inhalt(new PngTransferable(png));
            ansicht.invoke(QStringLiteral("insertTransferable"), {Uno::local_object(Any(inhalt))});
            const Automation::Variant bilder = doc.invoke(QStringLiteral("getGraphicObjects"));
            if (bilder.invoke(QStringLiteral("getCount")).toInt() != 1)
                throw Fehler(QStringLiteral("LibreOffice hat das Bild nicht übernommen"));
            ansicht.invoke(QStringLiteral("select"), {bilder.invoke(QStringLiteral("getByIndex"), {0})});
            smgr.invoke(QStringLiteral("createInstance"), {QStringLiteral("com.sun.star.frame.DispatchHelper")})
                .invoke(QStringLiteral("executeDispatch"), {ansicht.invoke(QStringLiteral("getFrame")),
                                                            QStringLiteral(".uno:Copy"), QString(), 0,
                                                            Automation::Variant::array()});
            doc.invoke(QStringLiteral("setModified"), {false});
        } catch (...) {
            Automation::close_unfinished(doc, "Zwischenablage von LibreOffice");
            throw;
        }
        doc.invoke(QStringLiteral("close"), {true});
        const Automation::Variant kopie = clipboard.invoke(QStringLiteral("getContents"));
        if (!kopie.isObject() || !kopie.object())
            throw Fehler(QStringLiteral("LibreOffice hat das Bild nicht kopiert"));
    } catch (const Automation::Error &e) {
        throw Fehler(QString::fromUtf8(e.what()));
    }
}

void assign(const QImage &bild) {
    an_qt_uebergeben(bild);
    if (Uno::connected())
        an_office_uebergeben(png(bild));
}

void set_failure_hook(FailureHook hook) { failure_hook = std::move(hook); }

}  // namespace Clipboard

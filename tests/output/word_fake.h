#pragma once

#include "platform/automation/automation.h"
#include "platform/word/word_server.h"

#include <QStringList>

#include <memory>

// A recording stand-in for "Word.Application" where the office is not the
// point: every call is written down as "Object.Member(args)" or
// "Object.Member=value"; objects are named by the member that handed them out.
namespace word_fake {

struct Zustand {
    QStringList calls;
    QString version = QStringLiteral("16.0.4266.1001");
    QString build = QStringLiteral("16.0.4266.1001");
    int start = 0;
    int inhalt_ende = 1;
    int dokumente = 1;
    bool verbindung_verweigert = false;

    // The calls whose text starts with `prefix`.
    QStringList mit(const QString &prefix) const {
        QStringList l;
        for (const QString &c : calls)
            if (c.startsWith(prefix))
                l << c;
        return l;
    }
    // The last value put into ScreenUpdating, or "" when never.
    QString bildschirm() const {
        const QStringList l = mit(QStringLiteral("Application.ScreenUpdating="));
        return l.isEmpty() ? QString() : l.last().section(QLatin1Char('='), 1);
    }
};

inline QString text_of(const Automation::Variant &v) {
    using K = Automation::Variant::Kind;
    switch (v.kind()) {
    case K::Empty: return QString();
    case K::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case K::Int: return QString::number(v.toInt());
    case K::Double: return QString::number(v.toDouble(), 'f', 2);
    case K::String: return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    case K::Object: return QStringLiteral("<obj>");
    default: return v.kindName();
    }
}

class Objekt : public Automation::Object {
public:
    Objekt(std::shared_ptr<Zustand> z, QString name) : z_(std::move(z)), name_(std::move(name)) {}
    QString typeName() const override { return name_; }

    Automation::Variant dispatch(Automation::CallKind kind, const Automation::Member &member,
                                 Automation::Args &args) override {
        using Automation::CallKind;
        using Automation::Variant;
        const QString m = member.name;
        QString rec = name_ + QLatin1Char('.') + m;
        if (kind == CallKind::Put) {
            rec += QLatin1Char('=') + text_of(args.back());
        } else if (kind == CallKind::Method || !args.empty()) {
            QStringList a;
            for (const Variant &v : args)
                a << text_of(v);
            rec += QLatin1Char('(') + a.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        z_->calls << rec;
        auto ist = [&m](const char *n) { return m.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
        if (kind == CallKind::Put) {
            if (ist("Start"))
                z_->start = args.back().toInt();
            return {};
        }
        if (ist("Version"))
            return z_->version;
        if (ist("Build"))
            return z_->build;
        if (ist("Start"))
            return z_->start;
        if (ist("End"))
            return z_->inhalt_ende;
        if (ist("Count"))
            return z_->dokumente;
        if (ist("CentimetersToPoints"))
            return args.at(0).toDouble() * 72.0 / 2.54;
        if (ist("TypeText")) {
            z_->inhalt_ende += int(args.at(0).toString().size());
            return {};
        }
        for (const char *n : {"InsertBreak", "HomeKey", "MoveRight", "Delete", "Activate", "Select", "Collapse",
                              "Paste", "PasteSpecial", "SaveAs", "Close", "Quit", "Update", "ZOrder",
                              "ConvertToInlineShape"})
            if (ist(n))
                return {};
        return Variant(std::make_shared<Objekt>(z_, m));
    }

private:
    std::shared_ptr<Zustand> z_;
    QString name_;
};

// Puts the fake behind "Word.Application" for as long as it lives.
class Word {
public:
    Word() : z(std::make_shared<Zustand>()) {
        WordServer::register_class();
        auto zustand = z;
        const Automation::Factory f = [zustand]() -> Automation::Variant {
            if (zustand->verbindung_verweigert)
                throw Automation::Error(QStringLiteral("CreateOleObject"), QStringLiteral("Word.Application"),
                                        QStringLiteral("Server nicht erreichbar"));
            return Automation::Variant(std::make_shared<Objekt>(zustand, QStringLiteral("Application")));
        };
        Automation::register_class(QStringLiteral("Word.Application"), f);
    }
    // The versioned ProgID still names the real server.
    ~Word() {
        Automation::register_class(QStringLiteral("Word.Application"), [] {
            return Automation::CreateOleObject(QStringLiteral("Word.Application.16"));
        });
    }
    Word(const Word &) = delete;
    Word &operator=(const Word &) = delete;
    std::shared_ptr<Zustand> z;
};

}  // namespace word_fake

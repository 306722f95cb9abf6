#pragma once

#include "platform/automation/automation.h"

#include <QStringList>

#include <atomic>
#include <climits>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

// Late-bound calls made to fail on purpose, through the automation's failure
// hook, for the tests of what a failing office leaves behind.
//
// What counts as a call: every call that passes Automation::call, those to
// the Word and Excel servers' own objects (Selection, Documents, Range, ...)
// and those the roads and the servers make to the office's objects (types
// com.sun.star.*) alike; with Counted::office only the office's. Counting
// begins when the FailingCalls is made, or with Options::from at the first
// call of that name (itself counted when it is of the counted kind). The
// calls of Options::before_failing are not counted. A call is chosen by its
// position among the counted calls, or by name and occurrence, counted among
// them too: so a clean run's record names the calls a later run can fail.
namespace failing_calls {

// What every failing call raises, with the member and the object's type.
inline const QString text = QStringLiteral("Testfehler: Aufruf verweigert");

struct Call {
    Automation::CallKind kind = Automation::CallKind::Method;
    QString type;    // the object's type name
    QString member;  // Member::text()
    bool office() const { return type.startsWith(QLatin1String("com.sun.star.")); }
    // "Selection.TypeText", "get Selection.Font", "put Font.Bold".
    QString label() const {
        const char *kind_text = kind == Automation::CallKind::Get   ? "get "
                                : kind == Automation::CallKind::Put ? "put "
                                                                    : "";
        return QString::fromLatin1(kind_text) + type + QLatin1Char('.') + member;
    }
};

// A member, without regard to case as the automation calls members, on an
// object of `type` when one is given.
struct Name {
    Name() = default;
    Name(QString member, QString type = {}) : member(std::move(member)), type(std::move(type)) {}
    Name(const char *member) : member(QString::fromUtf8(member)) {}
    QString member;
    QString type;
    bool matches(const Call &c) const {
        return c.member.compare(member, Qt::CaseInsensitive) == 0 && (type.isEmpty() || c.type == type);
    }
    QString text() const { return type.isEmpty() ? member : type + QLatin1Char('.') + member; }
};

inline constexpr long always = LONG_MAX;

// The calls that fail: with `times` more than one the calls after the
// chosen one too, up to `times` in all.
struct Fault {
    // The k-th counted call (from 1), and the counted calls after it.
    static Fault at(long k, long times = 1) {
        Fault f;
        f.k = k;
        f.times = times;
        return f;
    }
    // The occurrence-th counted call of `name`, and those of the name after it.
    static Fault of(Name name, long occurrence = 1, long times = 1) {
        Fault f;
        f.name = std::move(name);
        f.occurrence = occurrence;
        f.times = times;
        return f;
    }
    // Every counted call of `name`: the office refusing a member.
    static Fault every(Name name) { return of(std::move(name), 1, always); }
    long k = 0;  // 0: by name
    Name name;
    long occurrence = 1;
    long times = 1;
};

enum class Counted { all, office };

struct Options {
    Options(Counted counted = Counted::all, std::optional<Name> from = {}, std::function<void()> before_failing = {})
        : counted(counted), from(std::move(from)), before_failing(std::move(before_failing)) {}
    Counted counted;
    std::optional<Name> from;
    // Runs once, before the first failure is raised, its own calls passing
    // untouched: to see what stood when the call failed.
    std::function<void()> before_failing;
};

// The counted calls of a run in order, the failing ones too.
struct Record {
    std::vector<Call> calls;
    long failed = 0;  // position of the first failing call; 0: none failed

    const Call *failed_call() const { return failed > 0 ? &calls[size_t(failed - 1)] : nullptr; }
    QString failed_label() const { return failed > 0 ? failed_call()->label() : QString(); }
    // Position of the occurrence-th call of `name`; 0: there is none.
    long position(const Name &name, long occurrence = 1) const {
        for (size_t i = 0; i < calls.size(); ++i)
            if (name.matches(calls[i]) && --occurrence == 0)
                return long(i) + 1;
        return 0;
    }
    // Calls of `name` among the first `upto`.
    long count(const Name &name, long upto = LONG_MAX) const {
        long n = 0;
        for (size_t i = 0; i < calls.size() && long(i) < upto; ++i)
            n += name.matches(calls[i]);
        return n;
    }
    // The call at position k by its member, type and occurrence: the same
    // call in a run whose count before it differs.
    Fault named(long k) const {
        const Call &c = calls[size_t(k - 1)];
        const Name name(c.member, c.type);
        return Fault::of(name, count(name, k));
    }
    QStringList labels() const {
        QStringList l;
        for (const Call &c : calls)
            l << c.label();
        return l;
    }
};

// Counts and fails the calls while it lives; the hook goes with it.
class FailingCalls {
public:
    explicit FailingCalls(std::vector<Fault> faults = {}, Options options = {})
        : faults_(std::move(faults)), options_(std::move(options)), counting_(!options_.from), seen_(faults_.size()) {
        Automation::set_failure_hook([this](const Automation::Object &o, Automation::CallKind kind,
                                            const Automation::Member &m) { check({kind, o.typeName(), m.text()}); });
    }
    explicit FailingCalls(Fault fault, Options options = {})
        : FailingCalls(std::vector<Fault>{std::move(fault)}, std::move(options)) {}
    ~FailingCalls() { Automation::set_failure_hook(nullptr); }
    FailingCalls(const FailingCalls &) = delete;
    FailingCalls &operator=(const FailingCalls &) = delete;

    Record record() const {
        std::lock_guard lock(mutex_);
        return record_;
    }

private:
    // The servers' calls to the office come from the call thread, the
    // others from the test's.
    void check(const Call &c) {
        if (aside_)
            return;
        std::unique_lock lock(mutex_);
        counting_ = counting_ || options_.from->matches(c);
        if (!counting_ || (options_.counted == Counted::office && !c.office()))
            return;
        record_.calls.push_back(c);
        const long k = long(record_.calls.size());
        bool fails = false;
        for (size_t i = 0; i < faults_.size(); ++i) {
            const Fault &f = faults_[i];
            if (f.k > 0) {
                fails = fails || (k >= f.k && k - f.k < f.times);
            } else if (f.name.matches(c)) {
                const long n = ++seen_[i];
                fails = fails || (n >= f.occurrence && n - f.occurrence < f.times);
            }
        }
        if (!fails)
            return;
        if (record_.failed == 0) {
            record_.failed = k;
            if (options_.before_failing) {
                lock.unlock();
                aside_ = true;
                struct Back {
                    std::atomic<bool> &aside;
                    ~Back() { aside = false; }
                } back{aside_};
                options_.before_failing();
            }
        }
        throw Automation::Error(c.member, c.type, text);
    }

    const std::vector<Fault> faults_;
    const Options options_;
    mutable std::mutex mutex_;
    bool counting_;
    Record record_;
    std::vector<long> seen_;  // calls of each named fault's name so far
    std::atomic<bool> aside_{false};
};

}  // namespace failing_calls

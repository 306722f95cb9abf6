#include "platform/automation/automation.h"
#include "platform/calls/call_thread.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace Automation;

namespace {

// An object model of our own, standing for a server object.
class Counter : public Object {
public:
    QString typeName() const override { return QStringLiteral("Counter"); }
    Variant dispatch(CallKind kind, const Member &m, Args &args) override {
        const QString n = m.name.toLower();
        if (kind == CallKind::Put && n == QLatin1String("value")) {
            value = args.back().toInt();
            return {};
        }
        if (n == QLatin1String("value"))
            return value;
        if (n == QLatin1String("increment")) {
            args.at(0).writeBack(args.at(0).toInt() + 1);
            return {};
        }
        if (n == QLatin1String("waitforgo")) {
            // Returns once the waiting side has set `go`; a minute at most.
            for (int i = 0; i < 6000 && !go; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return bool(go);
        }
        if (n == QLatin1String("slow")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(args.at(0).toInt()));
            return true;
        }
        throw Error(m.name, typeName(), QStringLiteral("unbekannter Name"));
    }
    int callTimeoutMs() const override { return timeout; }
    void abortCalls() override { aborted = true; }
    int value = 0;
    int timeout = 0;
    std::atomic<bool> aborted{false};
    std::atomic<bool> go{false};
};

}  // namespace

TEST(Automation, calls_reach_the_object_and_write_back_by_reference) {
    auto c = std::make_shared<Counter>();
    const Variant v(c);
    v.put("Value", 41);
    int x = 1;
    v.invoke("Increment", {Variant::byRef(&x)});
    EXPECT_EQ(v.get("VALUE").toInt(), 41);
    EXPECT_EQ(x, 2);
}

TEST(Automation, call_on_a_non_object_names_operation_and_kind) {
    for (const Variant &v : {Variant(), Variant::null(), Variant(ObjectPtr()), Variant(3)}) {
        SCOPED_TRACE(v.kindName().toStdString());
        try {
            v.invoke("getCount");
            FAIL() << "no error";
        } catch (const Error &e) {
            EXPECT_EQ(e.operation, QStringLiteral("getCount"));
            EXPECT_EQ(e.object, v.kindName());
        }
    }
}

TEST(Automation, failure_hook_injects_an_error) {
    auto c = std::make_shared<Counter>();
    set_failure_hook([](const Object &, CallKind, const Member &m) {
        if (m.name == QLatin1String("Value"))
            throw Error(m.name, QStringLiteral("Counter"), QStringLiteral("injiziert"));
    });
    EXPECT_THROW(Variant(c).get("Value"), Error);
    set_failure_hook(nullptr);
    EXPECT_NO_THROW(Variant(c).get("Value"));
}

TEST(Automation, waiting_call_keeps_the_event_loop_running) {
    auto c = std::make_shared<Counter>();
    // The call ends only when a timer of the waiting thread's loop has fired.
    QTimer::singleShot(20, [&] { c->go = true; });
    EXPECT_TRUE(Variant(c).invoke("waitforgo").toBool());
}

TEST(Automation, call_past_its_time_limit_is_aborted_with_an_error) {
    auto c = std::make_shared<Counter>();
    c->timeout = 200;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(Variant(c).invoke("slow", {10000}), Error);
    EXPECT_TRUE(c->aborted);
    // At the limit and the grace after the abort, long before the call's ten seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
    c->timeout = 0;
    EXPECT_EQ(Variant(c).get("Value").toInt(), 0);
}

TEST(Automation, unknown_progid_raises) {
    EXPECT_THROW(CreateOleObject("Nothing.Application"), Error);
    register_class("Counter.Application", [] { return Variant(std::make_shared<Counter>()); });
    EXPECT_TRUE(CreateOleObject("counter.application").isObject());
}

TEST(Automation, abandoned_call_that_returns_late_leaves_the_calls_after_it_working) {
    auto c = std::make_shared<Counter>();
    EXPECT_EQ(Variant(c).get("Value").toInt(), 0);
    // Past its limit and the grace after the abort: its thread is given up.
    c->timeout = 100;
    EXPECT_THROW(Variant(c).invoke("slow", {3600}), Error);
    c->timeout = 0;
    EXPECT_EQ(Variant(c).get("Value").toInt(), 0);
    // The given-up thread gets its answer now and ends; calls go on meanwhile.
    // (An address-sanitizer build catches a loop left on freed state.)
    for (int i = 0; i < 10; ++i) {
        Variant(c).put("Value", i);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(Variant(c).get("Value").toInt(), 9);
}

namespace {

// Stands for an office object: "hang" is a call that does not come back
// until let go, then fails as an aborted office call does.
class StuckOffice : public Object {
public:
    QString typeName() const override { return QStringLiteral("com.sun.star.text.TextCursor"); }
    Variant dispatch(CallKind, const Member &m, Args &) override {
        Calls::CallThread::outside([&] {
            if (m.name == QLatin1String("hang")) {
                std::unique_lock lock(mutex);
                inside = true;
                cv.notify_all();
                cv.wait_for(lock, std::chrono::seconds(60), [this] { return let_go; });
            } else {
                ++calls_after;
            }
        });
        if (m.name == QLatin1String("hang"))
            throw Error(m.name, typeName(), QStringLiteral("die Verbindung zu LibreOffice ist getrennt"));
        return {};
    }
    std::mutex mutex;
    std::condition_variable cv;
    bool inside = false, let_go = false;
    std::atomic<int> calls_after{0};
};

// Stands for a server object of ours with a record and a clean-up that
// repairs it when an office call fails; it takes the failure as an Error
// or, as wider handlers do, as any std::exception.
class RepairingServer : public Object {
public:
    RepairingServer(std::shared_ptr<StuckOffice> office, bool any_exception)
        : office_(std::move(office)), any_exception_(any_exception) {}
    QString typeName() const override { return QStringLiteral("Selection"); }
    int callTimeoutMs() const override { return 300; }
    Variant dispatch(CallKind, const Member &m, Args &) override {
        if (m.name == QLatin1String("record"))
            return record;
        struct Ended {
            std::atomic<bool> &flag;
            ~Ended() { flag = true; }
        } ended{write_ended};
        const auto repair = [&] {
            record = -1;
            Variant(office_).invoke("repair");
        };
        try {
            Variant(office_).invoke("hang");
        } catch (const Error &) {
            repair();
            throw;
        } catch (const std::exception &) {
            if (!any_exception_) throw;
            repair();
            throw;
        }
        record = 1;
        return {};
    }
    int record = 0;  // no lock: only the call thread touches it
    std::atomic<bool> write_ended{false};

private:
    std::shared_ptr<StuckOffice> office_;
    const bool any_exception_;
};

}  // namespace

// A server call given up while its office call hangs: once the office call
// comes back, neither the rest of the call nor its clean-up runs. The record
// stays as the caller left it, and no further office call goes out beside
// the calls made after the give-up, whichever failures its handlers take.
TEST(Automation, a_given_up_server_call_that_comes_back_leaves_the_record_alone) {
    for (const bool any_exception : {false, true}) {
        SCOPED_TRACE(any_exception ? "handler for any std::exception" : "handler for office errors");
        auto office = std::make_shared<StuckOffice>();
        auto server = std::make_shared<RepairingServer>(office, any_exception);
        try {
            Variant(server).invoke("write");
            ADD_FAILURE() << "the hanging call was not given up";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message.startsWith(QLatin1String("keine Antwort"))) << e.what();
        }
        EXPECT_EQ(Variant(server).get("record").toInt(), 0);
        {
            std::lock_guard lock(office->mutex);
            EXPECT_TRUE(office->inside);
            office->let_go = true;
            office->cv.notify_all();
        }
        for (int i = 0; i < 600 && !server->write_ended; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(server->write_ended) << "the given-up call never ended";
        EXPECT_EQ(Variant(server).get("record").toInt(), 0);
        EXPECT_EQ(office->calls_after, 0);
    }
}

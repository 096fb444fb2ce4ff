#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "swf/actions.h"
#include "swf/avm1/object.h"
#include "swf/scripting.h"

namespace swf {
class Timeline;
struct PlayContext;
class Clock;
}  // namespace swf

namespace swf::avm1 {

// Limits on what one untrusted movie's scripts may take.
constexpr int kMaxCallDepth = 200;
constexpr size_t kMaxObjects = 400'000;   // live script objects
constexpr size_t kMaxString = 16u << 20;  // bytes of one string
constexpr size_t kMaxArray = 1u << 20;    // elements of one array
constexpr size_t kMaxIntervals = 1000;

// One activation: a frame's block, a clip event or a called function.
struct Frame {
    std::shared_ptr<const ActionBlock> script;
    std::shared_ptr<const std::vector<std::string>> constants;
    std::vector<Value> registers;
    std::vector<Object*> scope;  // innermost last
    Value self;                  // `this`
    Object* target = nullptr;    // the clip SetTarget and variables without a path act on
    Object* original = nullptr;  // the clip the block belongs to
    FunctionObject* callee = nullptr;
    Object* home = nullptr;    // where the running method was found, for `super`
    Object* locals = nullptr;  // activation object of a function, null for a block
    Value returned;
    bool hasReturned = false;
    int version = 0;
};

// The ActionScript 1/2 machine of one playing movie: its heap, global object and the
// interpreter. The engine reaches it only through ScriptEngine (swf/scripting.h).
class Vm : public ScriptEngine {
  public:
    Vm(int version, PlayContext& ctx, const Clock& clock);
    ~Vm() override;

    // ScriptEngine.
    void run(const QueuedActions& q) override;
    void frameEvents(Timeline& root) override;
    void endStep(Timeline& root) override;
    void removed(const std::shared_ptr<Timeline>& t) override;
    void placed(const std::shared_ptr<Timeline>& t, const ClipActions& actions) override;
    void setTrace(bool on) override { trace_ = on; }
    std::optional<std::string> variable(const std::string& name) override;
    size_t liveObjects() const override { return heap_.size(); }
    bool wantsFrames() const override;
    void soundsEnded(const std::vector<int>& handles) override;
    // A Sound object waits for the end of the copy `handle` it started.
    void watchSound(int handle, Object* sound) { sounds_[handle] = sound; }

    // Heap.
    template <class T, class... A>
    T* make(A&&... a) {
        if (heap_.size() >= kMaxObjects)
            abort("limit-script-objects",
                  "scripts made more than " + std::to_string(kMaxObjects) + " objects; cut off");
        T* o = new T(std::forward<A>(a)...);
        heap_.push_back(o);
        return o;
    }
    Object* newObject() { return make<Object>(objectProto); }
    ArrayObject* newArray() { return make<ArrayObject>(arrayProto); }
    FunctionObject* newNative(NativeFn fn);
    void collect(Timeline& root);

    // Names and properties.
    int version() const { return version_; }
    std::string key(const std::string& name) const;
    bool getMember(Object* o, const std::string& name, Value& out);  // through the prototypes
    Value get(const Value& v, const std::string& name);
    Value get(Object* o, const std::string& name);
    void put(Object* o, const std::string& name, const Value& v);
    void putHidden(Object* o, const std::string& name, const Value& v);  // DontEnum
    bool remove(Object* o, const std::string& name);
    bool hasOwn(Object* o, const std::string& name);
    std::vector<std::string> keys(Object* o);               // enumerable, prototypes included
    Object* findOwner(Object* o, const std::string& name);  // the object on the chain that has it

    // Conversions, as the movie's version has them.
    double toNumber(const Value& v);
    std::string toString(const Value& v);
    bool toBoolean(const Value& v);
    Value toPrimitive(const Value& v, bool preferString = false);
    Object* toObject(const Value& v);       // primitives boxed; null for undefined and null
    Object* protoOf(const Value& v) const;  // the prototype of a primitive's kind
    std::string typeOf(const Value& v);
    bool equals(const Value& a, const Value& b);  // ==
    bool strictEquals(const Value& a, const Value& b);
    Value less(const Value& a, const Value& b);  // true, false or undefined
    bool instanceOf(const Value& v, Object* ctor);
    Value str(std::string s);  // checked against the string limit

    // Calls.
    Value call(const Value& fn, const Value& self, std::span<Value> args, Object* home = nullptr);
    Value callMethod(const Value& obj, const std::string& name, std::span<Value> args);
    Value construct(const Value& fn, std::span<Value> args);
    [[noreturn]] void throwError(const std::string& message);
    [[noreturn]] void abort(const std::string& kind, const std::string& text);
    void report(const std::string& kind, const std::string& text);
    void traceOut(const std::string& text);

    // Clips.
    Object* clipObject(Timeline& t);
    // A clip object, or a target path from `from` (the root when null).
    std::shared_ptr<Timeline> clipOf(const Value& v, Timeline* from = nullptr);
    std::shared_ptr<Timeline> resolvePath(const std::string& path, Timeline* from);
    Timeline* root() const;
    PlayContext& context() { return ctx_; }
    const Clock& clock() const { return clock_; }
    std::mt19937& random() { return random_; }
    // Wall time (ms since 1970) when the movie started; Date adds the movie clock to it.
    double wallStartMs() const { return wallStart_; }
    Object* registeredClass(uint16_t charId);
    void registerClass(uint16_t charId, Object* ctor);

    // Built-in prototypes and constructors.
    Object* global = nullptr;
    Object* objectProto = nullptr;
    Object* functionProto = nullptr;
    Object* arrayProto = nullptr;
    Object* stringProto = nullptr;
    Object* numberProto = nullptr;
    Object* booleanProto = nullptr;
    Object* dateProto = nullptr;
    Object* errorProto = nullptr;
    Object* clipProto = nullptr;
    Object* textFieldProto = nullptr;
    Object* buttonProto = nullptr;
    Object* arrayCtor = nullptr;
    Object* objectCtor = nullptr;

    // Intervals and timeouts on the movie's clock.
    struct Timer {
        int id = 0;
        Value fn;  // a function, or an object whose method `name` is called
        std::string method;
        std::vector<Value> args;
        int64_t interval = 0, due = 0;
        bool once = false;
    };
    int addTimer(Timer t);
    void removeTimer(int id);

    // Runs a block of actions on a timeline, `this` being its clip (or `self`).
    void runBlock(const ActionCode& code, Timeline& target, Object* self = nullptr);
    // Calls the handler `name` of a clip object, if it has one.
    void callHandler(Timeline& t, const char* name);
    // True while a script makes clips itself: it constructs them at once.
    bool attaching = false;

  private:
    friend class Interpreter;
    void runProtected(const std::function<void()>& body);
    void runTimers();
    void eventsOf(Timeline& t, std::vector<std::shared_ptr<Timeline>>& out);
    void markFrom(Timeline& t, std::vector<Object*>& gray);
    bool handlesEnterFrame(const Timeline& t, int nesting) const;
    bool waitsForSound() const;

    int version_;
    PlayContext& ctx_;
    const Clock& clock_;
    std::vector<Object*> heap_;
    size_t lastCollect_ = 0;
    int depth_ = 0;
    bool trace_ = false;
    std::mt19937 random_{12345};
    double wallStart_ = 0;
    std::map<uint16_t, Object*> classes_;
    std::vector<Timer> timers_;
    int nextTimer_ = 1;
    std::map<int, Object*> sounds_;  // mixer handle -> the Sound object that started it
    friend struct FrameGuard;
};

// The interpreter of one activation's bytes.
class Interpreter {
  public:
    Interpreter(Vm& vm, Frame& f) : vm_(vm), f_(f) {}
    // Runs bytes [start, end); a jump out of the range ends it.
    void run(size_t start, size_t end);
    Value variable(const std::string& name) { return getVariable(name); }

  private:
    enum class Exit { Normal, Return, Jump };
    Exit exec(size_t start, size_t end, size_t& jumpTo);
    bool step(uint8_t code, const uint8_t* data, uint16_t len, size_t& pc, size_t end, Exit& exit,
              size_t& jumpTo);
    void doStatic(uint8_t code);
    void doPush(const uint8_t* data, uint16_t len);
    void doFunction(uint8_t code, const uint8_t* data, uint16_t len, size_t& pc);
    Exit doTry(const uint8_t* data, uint16_t len, size_t& pc, size_t& jumpTo);
    Exit doWith(uint16_t size, size_t& pc, size_t& jumpTo);
    void doCallFunction();
    void doCallMethod(bool construct);
    void doNew();
    void doGetURL(const std::string& url, const std::string& target);
    bool stepMore(uint8_t code, const uint8_t* data, uint16_t len);
    Value pop();
    void push(Value v) { stack_.push_back(std::move(v)); }
    std::vector<Value> popArgs();
    Value getVariable(const std::string& name);
    void setVariable(const std::string& name, const Value& v);
    Value lookup(const std::string& name, bool& found);
    Object* ownerOf(const std::string& name);
    Timeline* targetTimeline();
    void setTargetPath(const std::string& path);
    void gotoFrameOf(Timeline& t, const Value& frame, bool play, int bias);
    Value getProperty(const Value& target, int index);
    void setProperty(const Value& target, int index, const Value& v);
    void defineLocal(const std::string& name, const Value& v);

    struct NestGuard {
        NestGuard(Vm& vm, int& n);
        ~NestGuard() { --n; }
        int& n;
    };

    Vm& vm_;
    Frame& f_;
    std::vector<Value> stack_;
    int nesting_ = 0;
};

}  // namespace swf::avm1

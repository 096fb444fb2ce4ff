#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "swf/actions.h"
#include "swf/avm1/value.h"

namespace swf::avm1 {

class Vm;
class FunctionObject;

enum PropertyFlags : uint8_t { kDontEnum = 1, kDontDelete = 2, kReadOnly = 4 };

struct Property {
    std::string name;  // as first set, for enumeration
    Value value;
    FunctionObject* getter = nullptr;  // addProperty
    FunctionObject* setter = nullptr;
    uint8_t flags = 0;
    uint32_t seq = 0;  // order of creation
};

struct Watch {
    FunctionObject* callback = nullptr;
    Value userData;
};

// An object of the heap. Properties are keyed by the name folded as the movie's version
// compares names (without regard to case before version 7). Objects are owned by the
// heap and freed by its collector; nothing else deletes them.
class Object {
  public:
    explicit Object(Object* proto) : proto(proto) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Properties the kind computes (a clip's _x, an array's length), looked at before the
    // stored ones. True when the name is one of them.
    virtual bool getSpecial(Vm&, const std::string& /*key*/, Value&) { return false; }
    virtual bool setSpecial(Vm&, const std::string& /*key*/, const Value&) { return false; }
    virtual bool deleteSpecial(Vm&, const std::string&) { return false; }
    virtual void specialKeys(Vm&, std::vector<std::string>&) {}
    virtual void traceRefs(std::vector<Object*>& out);
    virtual const char* className() const { return "Object"; }
    virtual bool isFunction() const { return false; }

    Property* find(const std::string& key);

    Object* proto = nullptr;  // __proto__
    std::unordered_map<std::string, Property> props;
    std::unordered_map<std::string, Watch> watches;
    std::vector<Object*> interfaces;  // ActionImplementsOp on a constructor
    uint32_t nextSeq = 0;
    bool marked = false;
};

struct CallArgs;
using NativeFn = Value (*)(Vm& vm, CallArgs& call);

class FunctionObject : public Object {
  public:
    explicit FunctionObject(Object* proto) : Object(proto) {}
    const char* className() const override { return "Function"; }
    bool isFunction() const override { return true; }
    void traceRefs(std::vector<Object*>& out) override;

    NativeFn native = nullptr;
    // Script functions.
    std::shared_ptr<const ActionBlock> script;  // the block the function was defined in
    size_t start = 0, length = 0;
    std::string name;
    struct Param {
        uint8_t reg = 0;  // 0: a local variable
        std::string name;
    };
    std::vector<Param> params;
    bool function2 = false;
    uint16_t flags = 0;
    uint8_t registers = 0;
    std::vector<Object*> scope;  // the chain where the function was defined
    std::shared_ptr<const std::vector<std::string>> constants;
    Object* target = nullptr;  // the clip it was defined on
};

class ArrayObject : public Object {
  public:
    explicit ArrayObject(Object* proto) : Object(proto) {}
    const char* className() const override { return "Array"; }
    bool getSpecial(Vm&, const std::string& key, Value& out) override;
    bool setSpecial(Vm&, const std::string& key, const Value& v) override;
    bool deleteSpecial(Vm&, const std::string& key) override;
    void specialKeys(Vm&, std::vector<std::string>& out) override;
    void traceRefs(std::vector<Object*>& out) override;

    std::vector<Value> items;
};

// A Number, String, Boolean or Date object: the value it wraps.
class PrimitiveObject : public Object {
  public:
    PrimitiveObject(Object* proto, Value v, const char* kind)
        : Object(proto), value(std::move(v)), kind(kind) {}
    const char* className() const override { return kind; }
    bool getSpecial(Vm&, const std::string& key, Value& out) override;
    Value value;
    const char* kind;
};

// `super` inside a method: lookups start at `home`'s prototype, calls keep `self`.
class SuperObject : public Object {
  public:
    SuperObject(Object* home, Value self) : Object(nullptr), home(home), self(std::move(self)) {}
    void traceRefs(std::vector<Object*>& out) override;
    Object* home;
    Value self;
};

// The local variables of one function call.
class ActivationObject : public Object {
  public:
    ActivationObject() : Object(nullptr) {}
};

struct CallArgs {
    Value self;
    std::span<Value> args;
    FunctionObject* callee = nullptr;
    bool constructing = false;
    const Value& arg(size_t i) const {
        static const Value undef;
        return i < args.size() ? args[i] : undef;
    }
    size_t size() const { return args.size(); }
};

// A thrown ActionScript value on its way to a catch.
struct ScriptThrow {
    Value value;
};
// The script is cut off (work, recursion, size limits): no catch sees it.
struct ScriptAbort {};

}  // namespace swf::avm1

// Array.
#include <algorithm>
#include <cmath>

#include "swf/avm1/builtins.h"

namespace swf::avm1 {
namespace {

enum SortFlags : int {
    kCaseInsensitive = 1,
    kDescending = 2,
    kUnique = 4,
    kIndexed = 8,
    kNumeric = 16
};

ArrayObject* self(Vm& vm, CallArgs& c) {
    auto* a = dynamic_cast<ArrayObject*>(c.self.object());
    if (!a) vm.throwError("not an array");
    return a;
}

void checkSize(Vm& vm, size_t n) {
    if (n > kMaxArray)
        vm.abort("limit-script-array", "a script made an array longer than " +
                                           std::to_string(kMaxArray) + " elements; cut off");
}

// A relative index of slice and splice: negative counts from the end.
size_t position(Vm& vm, CallArgs& c, size_t i, size_t size, size_t otherwise) {
    if (i >= c.size() || c.args[i].isUndefined()) return otherwise;
    double d = vm.toNumber(c.args[i]);
    if (std::isnan(d)) return 0;
    d = std::trunc(d);
    if (d < 0) d = std::max(0.0, static_cast<double>(size) + d);
    return static_cast<size_t>(std::min(d, static_cast<double>(size)));
}

Value ctor(Vm& vm, CallArgs& c) {
    ArrayObject* a = vm.newArray();
    if (c.size() == 1 && c.args[0].isNumber()) {
        double n = c.args[0].n;
        if (n >= 0 && n <= static_cast<double>(kMaxArray)) a->items.resize(static_cast<size_t>(n));
    } else {
        a->items.assign(c.args.begin(), c.args.end());
    }
    return Value::object(a);
}

Value push(Vm& vm, CallArgs& c) {
    ArrayObject* a = self(vm, c);
    checkSize(vm, a->items.size() + c.size());
    a->items.insert(a->items.end(), c.args.begin(), c.args.end());
    return Value::number(static_cast<double>(a->items.size()));
}

Value pop(Vm& vm, CallArgs& c) {
    ArrayObject* a = self(vm, c);
    if (a->items.empty()) return Value();
    Value v = a->items.back();
    a->items.pop_back();
    return v;
}

Value shift(Vm& vm, CallArgs& c) {
    ArrayObject* a = self(vm, c);
    if (a->items.empty()) return Value();
    Value v = a->items.front();
    a->items.erase(a->items.begin());
    return v;
}

Value unshift(Vm& vm, CallArgs& c) {
    ArrayObject* a = self(vm, c);
    checkSize(vm, a->items.size() + c.size());
    a->items.insert(a->items.begin(), c.args.begin(), c.args.end());
    return Value::number(static_cast<double>(a->items.size()));
}

Value slice(Vm& vm, CallArgs& c) {
    ArrayObject* a = self(vm, c);
    size_t n = a->items.size();
    size_t from = position(vm, c, 0, n, 0), to = position(vm, c, 1, n, n);
    ArrayObject* out = vm.newArray();
    if (from < to)
        out->items.assign(a->items.begin() + static_cast<long>(from),
                          a->items.begin() + static_cast<long>(to));
    return Value::object(out);
}

Value splice(Vm& vm, CallArgs& c) {
    ArrayObject* a = self(vm, c);
    size_t n = a->items.size();
    size_t from = position(vm, c, 0, n, 0);
    size_t count = c.size() > 1
                       ? static_cast<size_t>(std::clamp(std::trunc(vm.toNumber(c.args[1])), 0.0,
                                                        static_cast<double>(n - from)))
                       : n - from;
    ArrayObject* removed = vm.newArray();
    auto first = a->items.begin() + static_cast<long>(from);
    removed->items.assign(first, first + static_cast<long>(count));
    a->items.erase(first, first + static_cast<long>(count));
    if (c.size() > 2) {
        checkSize(vm, a->items.size() + c.size() - 2);
        a->items.insert(a->items.begin() + static_cast<long>(from), c.args.begin() + 2,
                        c.args.end());
    }
    return Value::object(removed);
}

Value concat(Vm& vm, CallArgs& c) {
    ArrayObject* a = self(vm, c);
    ArrayObject* out = vm.newArray();
    out->items = a->items;
    for (const Value& v : c.args) {
        if (auto* other = dynamic_cast<ArrayObject*>(v.object()))
            out->items.insert(out->items.end(), other->items.begin(), other->items.end());
        else
            out->items.push_back(v);
        checkSize(vm, out->items.size());
    }
    return Value::object(out);
}

Value join(Vm& vm, CallArgs& c) {
    ArrayObject* a = self(vm, c);
    std::string sep = c.size() > 0 && !c.args[0].isUndefined() ? vm.toString(c.args[0]) : ",";
    std::string out;
    std::vector<Value> items = a->items;  // a toString may change the array
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += sep;
        if (!items[i].isNullish() || vm.version() >= 7) out += vm.toString(items[i]);
        if (out.size() > kMaxString) vm.str(out);
    }
    return Value::string(out);
}

Value toStringFn(Vm& vm, CallArgs& c) {
    CallArgs none{c.self, {}, c.callee, false};
    return join(vm, none);
}

Value reverse(Vm& vm, CallArgs& c) {
    ArrayObject* a = self(vm, c);
    std::reverse(a->items.begin(), a->items.end());
    return c.self;
}

// Compares two elements as sort() asks: a function's result, numbers or text.
struct Comparer {
    Vm& vm;
    Value fn;
    int flags;
    int compare(const Value& a, const Value& b) {
        if (fn.isObject()) {
            Value args[] = {a, b};
            double r = vm.toNumber(vm.call(fn, Value(), args));
            return r < 0 ? -1 : r > 0 ? 1 : 0;
        }
        if (a.isUndefined() != b.isUndefined()) return a.isUndefined() ? 1 : -1;  // last
        if (flags & kNumeric) {
            double x = vm.toNumber(a), y = vm.toNumber(b);
            return x < y ? -1 : x > y ? 1 : 0;
        }
        std::string x = vm.toString(a), y = vm.toString(b);
        if (flags & kCaseInsensitive) {
            for (char& ch : x) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            for (char& ch : y) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        return x < y ? -1 : x > y ? 1 : 0;
    }
};

Value sortWith(Vm& vm, CallArgs& c, ArrayObject* a, Comparer& cmp,
               const std::function<Value(const Value&)>& keyOf) {
    // A copy: the comparison function may change the array while it sorts.
    const std::vector<Value> items = a->items;
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::vector<Value> keys;
    for (const Value& v : items) keys.push_back(keyOf(v));
    bool desc = cmp.flags & kDescending;
    bool equal = false;
    // A merge sort: stable, and never confused by a comparison function that is not
    // consistent, which std::sort may run past the ends on.
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        int r = cmp.compare(keys[x], keys[y]);
        if (r == 0) equal = true;
        return desc ? r > 0 : r < 0;
    });
    (void)c;
    if ((cmp.flags & kUnique) && equal) return Value::number(0);
    if (cmp.flags & kIndexed) {
        ArrayObject* out = vm.newArray();
        for (size_t i : order) out->items.push_back(Value::number(static_cast<double>(i)));
        return Value::object(out);
    }
    std::vector<Value> sorted;
    sorted.reserve(order.size());
    for (size_t i : order) sorted.push_back(items[i]);
    a->items = std::move(sorted);
    return Value::object(a);
}

Value sort(Vm& vm, CallArgs& c) {
    ArrayObject* a = self(vm, c);
    Value fn;
    int flags = 0;
    if (c.arg(0).isObject() && c.arg(0).o->isFunction()) {
        fn = c.arg(0);
        flags = static_cast<int>(argNumber(vm, c, 1));
    } else {
        flags = static_cast<int>(argNumber(vm, c, 0));
    }
    Comparer cmp{vm, fn, flags};
    return sortWith(vm, c, a, cmp, [](const Value& v) { return v; });
}

Value sortOn(Vm& vm, CallArgs& c) {
    ArrayObject* a = self(vm, c);
    std::string field;
    if (auto* names = dynamic_cast<ArrayObject*>(c.arg(0).object()))
        field = names->items.empty() ? std::string() : vm.toString(names->items[0]);
    else
        field = vm.toString(c.arg(0));
    int flags = static_cast<int>(argNumber(vm, c, 1));
    Comparer cmp{vm, Value(), flags};
    return sortWith(vm, c, a, cmp, [&](const Value& v) { return vm.get(v, field); });
}

}  // namespace

void installArray(Vm& vm) {
    vm.arrayProto = vm.make<ArrayObject>(vm.objectProto);
    Object* p = vm.arrayProto;
    method(vm, p, "push", push);
    method(vm, p, "pop", pop);
    method(vm, p, "shift", shift);
    method(vm, p, "unshift", unshift);
    method(vm, p, "slice", slice);
    method(vm, p, "splice", splice);
    method(vm, p, "concat", concat);
    method(vm, p, "join", join);
    method(vm, p, "toString", toStringFn);
    method(vm, p, "reverse", reverse);
    method(vm, p, "sort", sort);
    method(vm, p, "sortOn", sortOn);
    FunctionObject* array = defineClass(vm, "Array", ctor, p);
    vm.arrayCtor = array;
    vm.putHidden(array, "CASEINSENSITIVE", Value::number(kCaseInsensitive));
    vm.putHidden(array, "DESCENDING", Value::number(kDescending));
    vm.putHidden(array, "UNIQUESORT", Value::number(kUnique));
    vm.putHidden(array, "RETURNINDEXEDARRAY", Value::number(kIndexed));
    vm.putHidden(array, "NUMERIC", Value::number(kNumeric));
}

}  // namespace swf::avm1

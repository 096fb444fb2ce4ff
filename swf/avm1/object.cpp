/*
 * Supplies stored-property lookup for script objects, the computed properties of arrays and
 * wrapped primitives, and the listing of references between objects. The special hooks answer true
 * when a key is theirs, and Vm then leaves the stored properties alone. The traceRefs overrides
 * call the base version first and then add the pointers their own class holds. A new pointer
 * member must be added there too, or the collector can't see that its object is in use.
 */
#include "swf/avm1/object.h"

#include <cmath>
#include <cstdlib>

#include "swf/avm1/vm.h"

namespace swf::avm1 {
namespace {

// An array index as a property name: decimal digits without a leading zero.
bool indexOf(const std::string& key, size_t& out) {
    // Nine digits keep the result at or below 999999999, so it can't overflow a 32-bit size_t;
    // longer keys are ordinary properties.
    if (key.empty() || key.size() > 9) return false;
    // "0" is an index but "07" is not, so it stays a different property from "7".
    if (key.size() > 1 && key[0] == '0') return false;
    size_t v = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<size_t>(c - '0');
    }
    out = v;
    return true;
}

void traceValue(const Value& v, std::vector<Object*>& out) {
    if (v.o && v.type == Value::Type::Object) out.push_back(v.o);
}

}  // namespace

Property* Object::find(const std::string& key) {
    auto it = props.find(key);
    return it == props.end() ? nullptr : &it->second;
}

void Object::traceRefs(std::vector<Object*>& out) {
    if (proto) out.push_back(proto);
    for (auto& [k, p] : props) {
        traceValue(p.value, out);
        if (p.getter) out.push_back(p.getter);
        if (p.setter) out.push_back(p.setter);
    }
    for (auto& [k, w] : watches) {
        if (w.callback) out.push_back(w.callback);
        traceValue(w.userData, out);
    }
    for (Object* i : interfaces) out.push_back(i);
}

void FunctionObject::traceRefs(std::vector<Object*>& out) {
    Object::traceRefs(out);
    for (Object* s : scope) out.push_back(s);
    if (target) out.push_back(target);
}

bool ArrayObject::getSpecial(Vm&, const std::string& key, Value& out) {
    if (key == "length") {
        out = Value::number(static_cast<double>(items.size()));
        return true;
    }
    size_t i;
    if (!indexOf(key, i)) return false;
    // An index past the end reads as undefined yet still counts as found, so the prototype chain
    // is not searched for it.
    out = i < items.size() ? items[i] : Value();
    return true;
}

bool ArrayObject::setSpecial(Vm& vm, const std::string& key, const Value& v) {
    if (key == "length") {
        double n = vm.toNumber(v);
        // Written as !(n >= 0) so that NaN is refused along with negatives; abort throws, so
        // resize is not reached.
        if (!(n >= 0) || n > static_cast<double>(kMaxArray))
            vm.abort("limit-script-array", "a script made an array longer than " +
                                               std::to_string(kMaxArray) + " elements; cut off");
        items.resize(static_cast<size_t>(n));
        return true;
    }
    size_t i;
    if (!indexOf(key, i)) return false;
    if (i >= kMaxArray)
        vm.abort("limit-script-array", "a script made an array longer than " +
                                           std::to_string(kMaxArray) + " elements; cut off");
    // Growth fills the gap with undefined: writing index 5 to a two-element array makes the length
    // 6.
    if (i >= items.size()) items.resize(i + 1);
    items[i] = v;
    return true;
}

bool ArrayObject::deleteSpecial(Vm&, const std::string& key) {
    size_t i;
    if (!indexOf(key, i)) return false;
    // Deleting leaves the length as it was; the undefined slot is then skipped by specialKeys.
    if (i < items.size()) items[i] = Value();
    return true;
}

void ArrayObject::specialKeys(Vm&, std::vector<std::string>& out) {
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i].isUndefined()) out.push_back(std::to_string(i));
}

void ArrayObject::traceRefs(std::vector<Object*>& out) {
    Object::traceRefs(out);
    for (const Value& v : items) traceValue(v, out);
}

bool PrimitiveObject::getSpecial(Vm&, const std::string& key, Value& out) {
    if (key != "length" || !value.isString()) return false;
    // Characters, not bytes: UTF-8 continuation bytes do not count.
    double n = 0;
    // "é" is the bytes C3 A9; A9 & C0 is 80, so only C3 counts and the length is 1.
    for (unsigned char c : value.s)
        if ((c & 0xc0) != 0x80) ++n;
    out = Value::number(n);
    return true;
}

void SuperObject::traceRefs(std::vector<Object*>& out) {
    Object::traceRefs(out);
    if (home) out.push_back(home);
    traceValue(self, out);
}

}  // namespace swf::avm1

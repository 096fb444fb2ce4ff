/*
 * Assembles ActionScript bytecode for test movies through chained calls that append to one buffer.
 * Jumps are written with an empty offset and noted as fixups; bytes() fills them in from the
 * recorded labels, so a jump may come before its label. Joining two pieces with append() carries
 * labels and fixups along. Function, try and with bodies are instead finished by bytes() first, so
 * their jumps can only reach labels inside the same body.
 */
#include "tests/swfwriter/actasm.h"

#include <cstring>
#include <stdexcept>
#include <utility>

namespace swftest {
namespace {

// Low byte first: 0x1234 is written as 34 12.
void u16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void str(std::vector<uint8_t>& out, const std::string& s) {
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
}

}  // namespace

Asm code() {
    return Asm();
}

// Wraps one constant as code, so it can be passed where an Asm is expected, such as a call
// argument.
Asm val(Asm::Val v) {
    return Asm().push({std::move(v)});
}

// Codes from 0x80 up carry a 16-bit length and data, so the data must stay below 65536 bytes. For
// lower codes only the code byte is written and data is ignored.
Asm& Asm::record(uint8_t code, const std::vector<uint8_t>& data) {
    out_.push_back(code);
    if (code >= 0x80) {
        u16(out_, static_cast<uint16_t>(data.size()));
        out_.insert(out_.end(), data.begin(), data.end());
    }
    return *this;
}

// For codes below 0x80 only, since no length is written.
Asm& Asm::op(uint8_t code) {
    out_.push_back(code);
    return *this;
}

// Puts all values into one push record, each behind its type byte. They are pushed in order, so
// the last ends on top of the stack.
Asm& Asm::push(std::initializer_list<Val> values) {
    std::vector<uint8_t> d;
    for (const Val& v : values) {
        if (const double* n = std::get_if<double>(&v)) {
            d.push_back(6);
            uint64_t bits;
            std::memcpy(&bits, n, 8);
            // A double is stored with its high half first, each half low byte first: 1.0 becomes
            // 00 00 f0 3f 00 00 00 00.
            uint32_t hi = static_cast<uint32_t>(bits >> 32), lo = static_cast<uint32_t>(bits);
            for (uint32_t w : {hi, lo})
                for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint8_t>(w >> (8 * i)));
        } else if (const int* i = std::get_if<int>(&v)) {
            d.push_back(7);
            for (int k = 0; k < 4; ++k)
                d.push_back(static_cast<uint8_t>(static_cast<uint32_t>(*i) >> (8 * k)));
        } else if (const std::string* s = std::get_if<std::string>(&v)) {
            d.push_back(0);
            str(d, *s);
        } else if (const char* const* c = std::get_if<const char*>(&v)) {
            d.push_back(0);
            str(d, *c);
        } else if (const bool* b = std::get_if<bool>(&v)) {
            d.push_back(5);
            d.push_back(*b ? 1 : 0);
        } else if (std::holds_alternative<Null>(v)) {
            d.push_back(2);
        } else if (std::holds_alternative<Undefined>(v)) {
            d.push_back(3);
        } else if (const Reg* r = std::get_if<Reg>(&v)) {
            d.push_back(4);
            d.push_back(r->n);
        } else if (const Const* k = std::get_if<Const>(&v)) {
            // Pool indices up to 255 take one byte; 256 needs the two-byte form, written as 00 01.
            if (k->n < 256) {
                d.push_back(8);
                d.push_back(static_cast<uint8_t>(k->n));
            } else {
                d.push_back(9);
                u16(d, k->n);
            }
        }
    }
    return record(0x96, d);
}

// Shifts the other piece's labels and fixups by the present size: a label at 3 appended to 10
// bytes lands at 13. If both use the same label name, the appended one wins, for jumps in both
// pieces.
Asm& Asm::append(const Asm& other) {
    size_t base = out_.size();
    out_.insert(out_.end(), other.out_.begin(), other.out_.end());
    for (auto& [name, at] : other.labels_) labels_[name] = at + base;
    for (const Fixup& f : other.fixups_) fixups_.push_back({f.at + base, f.label});
    return *this;
}

Asm& Asm::get(const std::string& name) {
    return push({name}).op(0x1c);
}

// The name has to lie below the value on the stack, so it is pushed first.
Asm& Asm::set(const std::string& name, const Asm& value) {
    push({name});
    append(value);
    return op(0x1d);
}

Asm& Asm::set(const std::string& name, Val value) {
    return push({name, std::move(value)}).op(0x1d);
}

Asm& Asm::getMember(const std::string& name) {
    return push({name}).op(0x4e);
}

Asm& Asm::setMember(const Asm& object, const std::string& name, const Asm& value) {
    append(object);
    push({name});
    append(value);
    return op(0x4f);
}

// Arguments go on in reverse, so the first one ends nearest the top: f(a, b) pushes b, a, 2, "f".
Asm& Asm::call(const std::string& name, std::initializer_list<Asm> args) {
    for (auto it = std::rbegin(args); it != std::rend(args); ++it) append(*it);
    push({static_cast<int>(args.size()), name});
    return op(0x3d);
}

// As in call(), but the object goes between the argument count and the method name.
Asm& Asm::callMethod(const Asm& object, const std::string& name, std::initializer_list<Asm> args) {
    for (auto it = std::rbegin(args); it != std::rend(args); ++it) append(*it);
    push({static_cast<int>(args.size())});
    append(object);
    push({name});
    return op(0x52);
}

Asm& Asm::newObject(const std::string& name, std::initializer_list<Asm> args) {
    for (auto it = std::rbegin(args); it != std::rend(args); ++it) append(*it);
    push({static_cast<int>(args.size()), name});
    return op(0x40);
}

// Sets the list that later Const values index, so it has to run before them.
Asm& Asm::pool(const std::vector<std::string>& constants) {
    std::vector<uint8_t> d;
    u16(d, static_cast<uint16_t>(constants.size()));
    for (const std::string& c : constants) str(d, c);
    return record(0x88, d);
}

Asm& Asm::storeRegister(uint8_t r) {
    return record(0x87, {r});
}

// Marks the position of whatever is appended next.
Asm& Asm::label(const std::string& name) {
    labels_[name] = out_.size();
    return *this;
}

// The offset is the last two bytes of the record, so the fixup points at size - 2.
Asm& Asm::jump(const std::string& label) {
    record(0x99, {0, 0});
    fixups_.push_back({out_.size() - 2, label});
    return *this;
}

Asm& Asm::ifTrue(const std::string& label) {
    record(0x9d, {0, 0});
    fixups_.push_back({out_.size() - 2, label});
    return *this;
}

// The record's data ends with the body size; the body follows after the record and is not part of
// its length.
Asm& Asm::function(const std::string& name, const std::vector<std::string>& params,
                   const Asm& body) {
    std::vector<uint8_t> b = body.bytes();
    std::vector<uint8_t> d;
    str(d, name);
    u16(d, static_cast<uint16_t>(params.size()));
    for (const std::string& p : params) str(d, p);
    u16(d, static_cast<uint16_t>(b.size()));
    record(0x9b, d);
    out_.insert(out_.end(), b.begin(), b.end());
    return *this;
}

Asm& Asm::function2(const std::string& name, const std::vector<Param>& params, uint8_t registers,
                    uint16_t flags, const Asm& body) {
    std::vector<uint8_t> b = body.bytes();
    std::vector<uint8_t> d;
    str(d, name);
    u16(d, static_cast<uint16_t>(params.size()));
    d.push_back(registers);
    u16(d, flags);
    for (const Param& p : params) {
        d.push_back(p.reg);
        str(d, p.name);
    }
    u16(d, static_cast<uint16_t>(b.size()));
    record(0x8e, d);
    out_.insert(out_.end(), b.begin(), b.end());
    return *this;
}

// A null handler or finally clears its flag bit and has size 0. An empty but present one still
// sets the bit.
Asm& Asm::tryBlock(const Asm& body, const std::string& catchName, const Asm* handler,
                   const Asm* finally) {
    std::vector<uint8_t> t = body.bytes();
    std::vector<uint8_t> c = handler ? handler->bytes() : std::vector<uint8_t>{};
    std::vector<uint8_t> f = finally ? finally->bytes() : std::vector<uint8_t>{};
    std::vector<uint8_t> d;
    d.push_back(static_cast<uint8_t>((handler ? 1 : 0) | (finally ? 2 : 0)));
    u16(d, static_cast<uint16_t>(t.size()));
    u16(d, static_cast<uint16_t>(c.size()));
    u16(d, static_cast<uint16_t>(f.size()));
    str(d, catchName);
    record(0x8f, d);
    for (auto* part : {&t, &c, &f}) out_.insert(out_.end(), part->begin(), part->end());
    return *this;
}

Asm& Asm::with(const Asm& object, const Asm& body) {
    append(object);
    std::vector<uint8_t> b = body.bytes();
    std::vector<uint8_t> d;
    u16(d, static_cast<uint16_t>(b.size()));
    record(0x94, d);
    out_.insert(out_.end(), b.begin(), b.end());
    return *this;
}

// Works on a copy, so code can be added and bytes() called again. Offsets count from the end of
// the two offset bytes: a fixup at 3 to label 10 gives 10 - 5 = 5, to label 0 gives -5, written fb
// ff. A missing label throws.
std::vector<uint8_t> Asm::bytes() const {
    std::vector<uint8_t> out = out_;
    for (const Fixup& f : fixups_) {
        auto it = labels_.find(f.label);
        if (it == labels_.end()) throw std::logic_error("no label " + f.label);
        long offset = static_cast<long>(it->second) - static_cast<long>(f.at + 2);
        out[f.at] = static_cast<uint8_t>(offset);
        out[f.at + 1] = static_cast<uint8_t>(offset >> 8);
    }
    return out;
}

}  // namespace swftest

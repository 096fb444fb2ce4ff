// The action loop: decoding, the stack, arithmetic and control flow.
#include <cmath>
#include <cstring>
#include <limits>

#include "swf/avm1/actionbytes.h"
#include "swf/avm1/clip.h"
#include "swf/avm1/strings.h"
#include "swf/avm1/vm.h"
#include "swf/clock.h"
#include "swf/timeline.h"

namespace swf::avm1 {
namespace {

// Runs action bytecode on a value stack. exec reads one record at a time and hands it to step,
// which does pushes, registers, jumps and nested blocks itself and passes other codes on to
// stepMore. The stack, registers and constant pool outlive a single exec call, so nested blocks
// share them. A jump leaves step as an exit code plus a target, and each exec level either takes
// it or passes it outward until one whose range holds the target is reached.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// An empty stack gives undefined instead of failing, so actions can pop without checking the depth
// first.
Value Interpreter::pop() {
    if (stack_.empty()) return Value();
    Value v = std::move(stack_.back());
    stack_.pop_back();
    return v;
}

// The count lies on top with the arguments below it, and the first one popped becomes args[0]. The
// test is written so that NaN also gives no arguments. Limiting the count to the stack size before
// the cast means a count of a million over three values yields just three.
std::vector<Value> Interpreter::popArgs() {
    double n = vm_.toNumber(pop());
    std::vector<Value> args;
    if (!(n > 0)) return args;
    size_t count = static_cast<size_t>(std::min<double>(n, static_cast<double>(stack_.size())));
    args.reserve(count);
    for (size_t i = 0; i < count; ++i) args.push_back(pop());
    return args;
}

void Interpreter::run(size_t start, size_t end) {
    size_t jumpTo = 0;
    // exec indexes the bytes without further checks against their size, so the end must be limited
    // here.
    end = std::min(end, f_.script->bytes.size());
    exec(start, end, jumpTo);
}

// Runs the bytes from start up to end. Reaching the end, a zero code or a cut-off record is a
// normal exit. Other exits go to the caller, with jumpTo set for a jump.
Interpreter::Exit Interpreter::exec(size_t start, size_t end, size_t& jumpTo) {
    const std::vector<uint8_t>& b = f_.script->bytes;
    PlayContext& ctx = vm_.context();
    size_t pc = start;
    while (pc < end) {
        uint8_t code = b[pc++];
        if (code == 0) return Exit::Normal;
        // The counter lives in the play context, so nested blocks and called functions draw on one
        // budget and an endless loop cannot escape it.
        if (ctx.work >= kMaxWorkPerTick)
            vm_.abort("limit-script-work",
                      "scripts did more work in one frame step than allowed; cut off");
        ++ctx.work;
        uint16_t len = 0;
        const uint8_t* data = nullptr;
        // Codes from 0x80 up carry a two-byte length and that many bytes of data; lower codes are
        // a single byte.
        if (code >= 0x80) {
            if (pc + 2 > end) return Exit::Normal;
            len = u16at(&b[pc]);
            pc += 2;
            if (pc + len > end) return Exit::Normal;
            data = &b[pc];
            pc += len;
        }
        Exit exit = Exit::Normal;
        // pc already points past the record, which is what jump offsets count from. It is passed
        // by reference so that step can move it further.
        if (!step(code, data, len, pc, end, exit, jumpTo)) {
            if (exit != Exit::Jump) return exit;
            // A target outside this range belongs to an enclosing block. In a body covering 100 to
            // 140, a jump to 180 is returned to the outer exec, which continues there. A target
            // equal to end is accepted and simply ends the loop.
            if (jumpTo < start || jumpTo > end) return exit;
            pc = jumpTo;
        }
    }
    return Exit::Normal;
}

// One record can hold many values, each with a type byte in front. If a value is cut short,
// reading stops and the values pushed so far stay.
void Interpreter::doPush(const uint8_t* data, uint16_t len) {
    const uint8_t* p = data;
    const uint8_t* end = data + len;
    while (p < end) {
        uint8_t type = *p++;
        auto need = [&](size_t n) { return static_cast<size_t>(end - p) >= n; };
        switch (type) {
            case 0:
                push(Value::string(cstringAt(p, end)));
                break;
            case 1: {
                if (!need(4)) return;
                float f;
                // The bytes are copied because p may not be aligned for a float.
                std::memcpy(&f, p, 4);
                p += 4;
                push(Value::number(f));
                break;
            }
            case 2:
                push(Value::null());
                break;
            case 3:
                push(Value());
                break;
            case 4: {
                if (!need(1)) return;
                uint8_t r = *p++;
                // A missing register still pushes undefined, so later actions find the stack depth
                // they expect.
                push(r < f_.registers.size() ? f_.registers[r] : Value());
                break;
            }
            case 5:
                if (!need(1)) return;
                push(Value::boolean(*p++ != 0));
                break;
            case 6: {
                if (!need(8)) return;
                // The two 32-bit halves come high half first.
                uint8_t bytes[8];
                // For 1.0 the record holds 00 00 F0 3F and then 00 00 00 00. Swapping the halves
                // gives the little-endian order that the copy into d expects.
                std::memcpy(bytes, p + 4, 4);
                std::memcpy(bytes + 4, p, 4);
                double d;
                std::memcpy(&d, bytes, 8);
                p += 8;
                push(Value::number(d));
                break;
            }
            case 7: {
                if (!need(4)) return;
                int32_t i;
                std::memcpy(&i, p, 4);
                p += 4;
                push(Value::number(i));
                break;
            }
            case 8:
            case 9: {
                if (!need(type == 8 ? 1 : 2)) return;
                // The two types differ only in index width, one byte or two. An index past the
                // pool, or no pool at all, pushes undefined.
                uint16_t i = type == 8 ? *p : u16at(p);
                p += type == 8 ? 1 : 2;
                const auto* pool = f_.constants.get();
                push(pool && i < pool->size() ? Value::string((*pool)[i]) : Value());
                break;
            }
            default:
                return;  // an unknown type: the rest of the record cannot be read
        }
    }
}

// Actions without operands in the record: the stack machine proper.
void Interpreter::doStatic(uint8_t code) {
    const int version = f_.version;
    // Versions before 5 get the numbers 1 and 0 as truth values, later ones get real booleans.
    auto boolOut = [&](bool v) {
        push(version < 5 ? Value::number(v ? 1 : 0) : Value::boolean(v));
    };
    switch (code) {
        case 0x0a:
        case 0x0b:
        case 0x0c:
        case 0x0d:
        case 0x3f: {  // numeric arithmetic
            // The right operand is on top and must be popped first. The declarators run in order,
            // so for 7 - 2 b becomes 2, a becomes 7 and the result is 5.
            double b = vm_.toNumber(pop()), a = vm_.toNumber(pop());
            double r = code == 0x0a   ? a + b
                       : code == 0x0b ? a - b
                       : code == 0x0c ? a * b
                       : code == 0x0d ? a / b
                                      : std::fmod(a, b);
            // Only old versions get the error text. From version 5 on, the floating point result
            // stands: infinity, or NaN for 0 / 0.
            if (code == 0x0d && b == 0 && version < 5) {
                push(Value::string("#ERROR#"));
                return;
            }
            push(Value::number(r));
            return;
        }
        case 0x0e: {  // Equals, numeric
            double b = vm_.toNumber(pop()), a = vm_.toNumber(pop());
            boolOut(a == b);
            return;
        }
        case 0x0f: {  // Less, numeric
            double b = vm_.toNumber(pop()), a = vm_.toNumber(pop());
            boolOut(a < b);
            return;
        }
        case 0x10: {
            bool b = vm_.toBoolean(pop()), a = vm_.toBoolean(pop());
            boolOut(a && b);
            return;
        }
        case 0x11: {
            bool b = vm_.toBoolean(pop()), a = vm_.toBoolean(pop());
            boolOut(a || b);
            return;
        }
        case 0x12:
            boolOut(!vm_.toBoolean(pop()));
            return;
        case 0x13: {
            std::string b = vm_.toString(pop()), a = vm_.toString(pop());
            boolOut(a == b);
            return;
        }
        case 0x14:  // StringLength: bytes
            push(Value::number(static_cast<double>(vm_.toString(pop()).size())));
            return;
        case 0x31:  // MBStringLength
            push(Value::number(static_cast<double>(charCount(vm_.toString(pop()), true))));
            return;
        case 0x15:
        case 0x35: {  // StringExtract, MBStringExtract: count, 1-based index, string
            double count = vm_.toNumber(pop()), index = vm_.toNumber(pop());
            std::string s = vm_.toString(pop());
            bool chars = code == 0x35;
            double size = static_cast<double>(charCount(s, chars));
            // For "hello" with index 2 and count 3, from is 1 and n is min(3, 4) = 3, giving
            // "ell". An index below 1 or NaN starts at the beginning, and a negative or NaN count
            // takes the rest. Both are limited to the size before the casts.
            double from = std::isnan(index) ? 0 : std::clamp(std::trunc(index) - 1, 0.0, size);
            double n = std::isnan(count) || count < 0 ? size - from
                                                      : std::min(std::trunc(count), size - from);
            push(Value::string(
                substring(s, static_cast<size_t>(from), static_cast<size_t>(n), chars)));
            return;
        }
        case 0x17:
            pop();
            return;
        case 0x18: {
            double d = vm_.toNumber(pop());
            push(Value::number(std::isnan(d) ? 0 : std::trunc(d)));
            return;
        }
        case 0x21: {
            std::string b = vm_.toString(pop()), a = vm_.toString(pop());
            push(vm_.str(a + b));
            return;
        }
        case 0x29: {
            std::string b = vm_.toString(pop()), a = vm_.toString(pop());
            boolOut(a < b);
            return;
        }
        case 0x68: {
            std::string b = vm_.toString(pop()), a = vm_.toString(pop());
            boolOut(a > b);
            return;
        }
        case 0x30: {
            double max = vm_.toNumber(pop());
            // A limit of 10 gives 0 to 9. Zero, negative and non-finite limits give 0, since the
            // distribution needs an upper bound no lower than its lower one.
            int m = std::isfinite(max) ? static_cast<int>(std::clamp(max, 0.0, 2147483647.0)) : 0;
            push(Value::number(m > 0 ? std::uniform_int_distribution<int>(0, m - 1)(vm_.random())
                                     : 0));
            return;
        }
        case 0x32:  // CharToAscii: the first byte
        case 0x36: {
            std::string s = vm_.toString(pop());
            if (s.empty()) {
                push(Value::number(code == 0x32 ? 0 : kNaN));
                return;
            }
            push(
                Value::number(code == 0x32 ? static_cast<unsigned char>(s[0]) : firstCodePoint(s)));
            return;
        }
        case 0x33: {
            int c = clampToInt(vm_.toNumber(pop()));
            // Only the low byte is kept, so 321 gives the character with code 65, "A".
            push(Value::string(std::string(1, static_cast<char>(c & 0xff))));
            return;
        }
        case 0x37:
            push(Value::string(fromCodePoint(toUint32(vm_.toNumber(pop())) & 0xffff)));
            return;
        case 0x34:
            push(Value::number(static_cast<double>(vm_.clock().nowMs() - vm_.context().startMs)));
            return;
        case 0x47: {  // Add2
            // Both sides are made primitive before the choice, because an object may turn into a
            // string. If either is a string the two are joined, so "5" and 1 give "51"; otherwise
            // they are added as numbers.
            Value b = vm_.toPrimitive(pop()), a = vm_.toPrimitive(pop());
            if (a.isString() || b.isString()) {
                std::string sa = vm_.toString(a), sb = vm_.toString(b);
                if (sa.size() + sb.size() > kMaxString) vm_.str(std::string(kMaxString + 1, ' '));
                push(vm_.str(sa + sb));
            } else {
                push(Value::number(vm_.toNumber(a) + vm_.toNumber(b)));
            }
            return;
        }
        case 0x48: {  // Less2
            Value b = pop(), a = pop();
            push(vm_.less(a, b));
            return;
        }
        case 0x67: {  // Greater
            Value b = pop(), a = pop();
            // a > b is worked out as b < a, so the operands are swapped.
            push(vm_.less(b, a));
            return;
        }
        case 0x49: {
            Value b = pop(), a = pop();
            push(Value::boolean(vm_.equals(a, b)));
            return;
        }
        case 0x66: {
            Value b = pop(), a = pop();
            push(Value::boolean(vm_.strictEquals(a, b)));
            return;
        }
        case 0x4a:
            push(Value::number(vm_.toNumber(pop())));
            return;
        case 0x4b:
            push(Value::string(vm_.toString(pop())));
            return;
        case 0x4c: {
            Value v = stack_.empty() ? Value() : stack_.back();
            push(std::move(v));
            return;
        }
        case 0x4d: {
            Value b = pop(), a = pop();
            push(std::move(b));
            push(std::move(a));
            return;
        }
        case 0x50:
            push(Value::number(vm_.toNumber(pop()) + 1));
            return;
        case 0x51:
            push(Value::number(vm_.toNumber(pop()) - 1));
            return;
        case 0x60:
        case 0x61:
        case 0x62:
        case 0x63:
        case 0x64:
        case 0x65: {
            // The numbers are kept as doubles because the last case converts an as unsigned
            // instead of using the signed a.
            double bn = vm_.toNumber(pop()), an = vm_.toNumber(pop());
            int32_t a = toInt32(an), b = toInt32(bn);
            double r = 0;
            switch (code) {
                case 0x60:
                    r = a & b;
                    break;
                case 0x61:
                    r = a | b;
                    break;
                case 0x62:
                    r = a ^ b;
                    break;
                case 0x63:
                    // The shift is done unsigned and then read as signed, so 1 shifted by 31 gives
                    // -2147483648. Shift counts use their low five bits: 33 shifts by 1.
                    r = static_cast<int32_t>(static_cast<uint32_t>(a) << (b & 31));
                    break;
                case 0x64:
                    r = a >> (b & 31);
                    break;
                default:
                    // Shifts in zeros: -1 by 28 gives 15, where the signed shift above would give
                    // -1.
                    r = toUint32(an) >> (b & 31);
                    break;
            }
            push(Value::number(r));
            return;
        }
        case 0x44:
            push(Value::string(vm_.typeOf(pop())));
            return;
        case 0x26:
            vm_.traceOut(vm_.toString(pop()));
            return;
        default:
            return;
    }
}

// Returns true to go on at pc. False stops the caller's loop, with exit giving the reason and
// jumpTo the target if it is a jump.
bool Interpreter::step(uint8_t code, const uint8_t* data, uint16_t len, size_t& pc, size_t end,
                       Exit& exit, size_t& jumpTo) {
    const uint8_t* dend = data + len;
    switch (code) {
        case 0x96:
            doPush(data, len);
            return true;
        case 0x88: {  // ConstantPool
            auto pool = std::make_shared<std::vector<std::string>>();
            if (len >= 2) {
                uint16_t n = u16at(data);
                const uint8_t* p = data + 2;
                // The declared count may exceed what the record holds, so reading also stops at
                // the end of the data.
                for (uint16_t i = 0; i < n && p < dend; ++i) pool->push_back(cstringAt(p, dend));
            }
            // A new pool is swapped in instead of editing the old one, so other holders of the
            // shared pointer keep their strings.
            f_.constants = std::move(pool);
            return true;
        }
        case 0x87:  // StoreRegister
            if (len >= 1) {
                uint8_t r = data[0];
                // The register list grows on demand up to number 254. Number 255 is stored only if
                // the list already reaches that far. The value is copied from the top of the
                // stack, not popped.
                if (r >= f_.registers.size() && r < 255) f_.registers.resize(r + 1u);
                if (r < f_.registers.size())
                    f_.registers[r] = stack_.empty() ? Value() : stack_.back();
            }
            return true;
        case 0x99:    // Jump
        case 0x9d: {  // If
            if (len < 2) return true;
            // The offset is signed and counts from the end of this record. A jump at 100 takes
            // five bytes, so an offset of -15 leads to 90.
            int16_t off = static_cast<int16_t>(u16at(data));
            if (code == 0x9d && !vm_.toBoolean(pop())) return true;
            long target = static_cast<long>(pc) + off;
            if (target < 0) {
                exit = Exit::Jump;
                // No block's range contains this value, so each level passes the jump on and the
                // run ends.
                jumpTo = std::numeric_limits<size_t>::max();
                return false;
            }
            size_t t = static_cast<size_t>(target);
            (void)end;
            exit = Exit::Jump;
            jumpTo = t;
            return false;
        }
        case 0x3e:  // Return
            f_.returned = pop();
            f_.hasReturned = true;
            exit = Exit::Return;
            return false;
        case 0x2a:  // Throw
            throw ScriptThrow{pop()};
        case 0x8e:
        case 0x9b:
            doFunction(code, data, len, pc);
            return true;
        case 0x8f: {
            // A jump, return or other exit from inside the block must reach the caller unchanged,
            // and a jump's target travels in jumpTo.
            Exit e = doTry(data, len, pc, jumpTo);
            if (e == Exit::Normal) return true;
            exit = e;
            return false;
        }
        case 0x94: {
            if (len < 2) return true;
            Exit e = doWith(u16at(data), pc, jumpTo);
            if (e == Exit::Normal) return true;
            exit = e;
            return false;
        }
        case 0x8a:    // WaitForFrame
        case 0x8d: {  // WaitForFrame2
            if (len < (code == 0x8a ? 3u : 1u)) return true;
            // The record holds a zero-based frame, while the value on the stack counts from one,
            // so 10 becomes 9. That frame is present once ten frames are loaded.
            int frame = code == 0x8a ? u16at(data) : clampToInt(vm_.toNumber(pop()), -1, 65536) - 1;
            uint8_t skip = code == 0x8a ? data[2] : data[0];
            Timeline* t = targetTimeline();
            if (!t || frame < t->def().framesLoaded() || t->def().complete()) return true;
            // Not loaded yet: step over the next `skip` actions.
            const std::vector<uint8_t>& b = f_.script->bytes;
            for (int i = 0; i < skip && pc < end; ++i) {
                uint8_t c = b[pc++];
                // The skip counts actions, not bytes, so each record's length has to be read. A
                // length running past end leaves pc beyond it, which stops both this loop and
                // exec's.
                if (c >= 0x80 && pc + 2 <= end) pc += 2 + u16at(&b[pc]);
            }
            return true;
        }
        default:
            break;
    }
    return stepMore(code, data, len);
}

}  // namespace swf::avm1

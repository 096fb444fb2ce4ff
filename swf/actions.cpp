#include "swf/actions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "swf/bitreader.h"

namespace swf {
namespace {

enum : uint8_t {
    kNextFrame = 0x04,
    kPrevFrame = 0x05,
    kPlay = 0x06,
    kStop = 0x07,
    kSetTarget2 = 0x20,
    kGotoFrame = 0x81,
    kConstantPool = 0x88,
    kSetTarget = 0x8b,
    kGotoLabel = 0x8c,
    kDefineFunction2 = 0x8e,
    kPush = 0x96,
    kDefineFunction = 0x9b,
    kGotoFrame2 = 0x9f,
};

std::vector<Action::Value> readPush(BitReader& r) {
    std::vector<Action::Value> out;
    while (!r.atEnd() && r.ok()) {
        uint8_t type = r.u8();
        switch (type) {
            case 0:
                out.emplace_back(r.cstring());
                break;
            case 1:
                out.emplace_back(static_cast<double>(r.f32()));
                break;
            case 4:
                r.u8();
                out.emplace_back();
                break;  // register: unknown here
            case 5:
                r.u8();
                out.emplace_back();
                break;  // boolean
            case 6: {
                uint64_t hi = r.u32();
                uint64_t lo = r.u32();
                uint64_t bits = (hi << 32) | lo;
                double d;
                std::memcpy(&d, &bits, sizeof d);
                out.emplace_back(d);
                break;
            }
            case 7:
                out.emplace_back(static_cast<double>(r.s32()));
                break;
            case 8:
                out.emplace_back(Action::Constant{r.u8()});
                break;
            case 9:
                out.emplace_back(Action::Constant{r.u16()});
                break;
            default:
                out.emplace_back();
                break;  // null, undefined
        }
    }
    return out;
}

Action decode(uint8_t code, BitReader& data) {
    Action a;
    switch (code) {
        case kStop:
            a.op = Action::Op::Stop;
            break;
        case kPlay:
            a.op = Action::Op::Play;
            break;
        case kNextFrame:
            a.op = Action::Op::NextFrame;
            break;
        case kPrevFrame:
            a.op = Action::Op::PrevFrame;
            break;
        case kSetTarget2:
            a.op = Action::Op::SetTarget2;
            break;
        case kGotoFrame:
            a.op = Action::Op::GotoFrame;
            a.frame = data.u16();
            break;
        case kGotoLabel:
            a.op = Action::Op::GotoLabel;
            a.text = data.cstring();
            break;
        case kSetTarget:
            a.op = Action::Op::SetTarget;
            a.text = data.cstring();
            break;
        case kGotoFrame2: {
            a.op = Action::Op::GotoFrame2;
            uint8_t flags = data.u8();
            a.play = flags & 1;
            if (flags & 2) a.frame = data.u16();
            break;
        }
        case kPush:
            a.op = Action::Op::Push;
            a.values = readPush(data);
            break;
        case kConstantPool: {
            a.op = Action::Op::ConstantPool;
            uint16_t n = data.u16();
            for (uint16_t i = 0; i < n && data.ok(); ++i) a.values.emplace_back(data.cstring());
            break;
        }
        default:
            a.op = Action::Op::Other;
            break;
    }
    if (!data.ok()) a.op = Action::Op::Other;
    return a;
}

}  // namespace

std::shared_ptr<const ActionList> parseActions(std::span<const uint8_t> body, std::string* error) {
    auto list = std::make_shared<ActionList>();
    BitReader r(body);
    while (!r.atEnd()) {
        uint8_t code = r.u8();
        if (code == 0) break;
        BitReader data;
        if (code >= 0x80) {
            uint16_t len = r.u16();
            data = r.sub(len);
            if (!r.ok()) {
                if (error) *error = "action record runs past the end of its tag";
                break;
            }
        }
        Action a = decode(code, data);
        // A function's body follows its header; it runs only when called, which never happens
        // here, so it is stepped over.
        if (code == kDefineFunction || code == kDefineFunction2) {
            data = BitReader(body.subspan(r.pos() - data.size(), data.size()));
            data.cstring();
            uint16_t params = data.u16();
            if (code == kDefineFunction) {
                for (uint16_t i = 0; i < params && data.ok(); ++i) data.cstring();
            } else {
                data.u8();
                data.u16();
                for (uint16_t i = 0; i < params && data.ok(); ++i) {
                    data.u8();
                    data.cstring();
                }
            }
            uint16_t codeSize = data.u16();
            if (data.ok()) r.skip(std::min<size_t>(codeSize, r.remaining()));
        }
        list->push_back(std::move(a));
    }
    return list;
}

namespace {

// A pushed string that is a whole decimal number ("5") names a frame by number.
bool asFrameNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (*end != 0) return false;
    out = v;
    return true;
}

// The 0-based frame a GotoFrame2 operand names (numbers count from 1), or -1 when it is not
// known here: a computed value, an unknown label, or a "path:frame" of another timeline.
int frameOf(ActionTarget& t, const Action::Value& v, int bias) {
    if (const double* n = std::get_if<double>(&v)) {
        if (!std::isfinite(*n)) return -1;
        return std::max(0, static_cast<int>(std::clamp(*n, -1e9, 1e9)) - 1 + bias);
    }
    if (const std::string* s = std::get_if<std::string>(&v)) {
        if (s->find(':') != std::string::npos) return -1;
        double n;
        if (asFrameNumber(*s, n)) return frameOf(t, Action::Value{n}, bias);
        return t.labelFrame(*s);
    }
    return -1;
}

}  // namespace

int runActions(const ActionList& actions, ActionTarget& self) {
    std::vector<Action::Value> stack;
    std::vector<std::string> constants;
    ActionTarget* target = &self;
    int executed = 0;
    auto pop = [&stack]() {
        if (stack.empty()) return Action::Value{};
        Action::Value v = std::move(stack.back());
        stack.pop_back();
        return v;
    };
    for (const Action& a : actions) {
        ++executed;
        switch (a.op) {
            case Action::Op::Push:
                for (const Action::Value& v : a.values) {
                    if (const auto* c = std::get_if<Action::Constant>(&v))
                        stack.push_back(c->index < constants.size()
                                            ? Action::Value{constants[c->index]}
                                            : Action::Value{});
                    else
                        stack.push_back(v);
                }
                continue;
            case Action::Op::ConstantPool:
                constants.clear();
                for (const Action::Value& v : a.values)
                    if (const auto* c = std::get_if<std::string>(&v)) constants.push_back(*c);
                continue;
            case Action::Op::SetTarget:
                target = a.text.empty() ? &self : self.resolve(a.text);
                continue;
            case Action::Op::SetTarget2: {
                Action::Value v = pop();
                const std::string* s = std::get_if<std::string>(&v);
                target = !s ? nullptr : s->empty() ? &self : self.resolve(*s);
                continue;
            }
            case Action::Op::Other:
                stack.clear();
                continue;
            default:
                break;
        }
        if (!target) {
            stack.clear();
            continue;
        }
        switch (a.op) {
            case Action::Op::Stop:
                target->setPlaying(false);
                break;
            case Action::Op::Play:
                target->setPlaying(true);
                break;
            case Action::Op::NextFrame:
                target->gotoFrame(target->currentFrame() + 1);
                target->setPlaying(false);
                break;
            case Action::Op::PrevFrame:
                target->gotoFrame(std::max(0, target->currentFrame() - 1));
                target->setPlaying(false);
                break;
            case Action::Op::GotoFrame:
                target->gotoFrame(a.frame);
                break;
            case Action::Op::GotoLabel: {
                int f = target->labelFrame(a.text);
                if (f >= 0) target->gotoFrame(f);
                break;
            }
            case Action::Op::GotoFrame2: {
                int f = frameOf(*target, pop(), a.frame);
                if (f < 0) break;
                target->gotoFrame(f);
                target->setPlaying(a.play);
                break;
            }
            default:
                break;
        }
    }
    return executed;
}

}  // namespace swf

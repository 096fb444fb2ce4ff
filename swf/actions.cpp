#include "swf/actions.h"

#include <algorithm>
#include <cctype>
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
    kPop = 0x17,
    kGetVariable = 0x1c,
    kCallFunction = 0x3d,
    kGetMember = 0x4e,
    kCallMethod = 0x52,
    kAdd = 0x0a,
    kSubtract = 0x0b,
    kAdd2 = 0x47,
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
        case kGetVariable:
            a.op = Action::Op::GetVariable;
            break;
        case kGetMember:
            a.op = Action::Op::GetMember;
            break;
        case kCallMethod:
            a.op = Action::Op::CallMethod;
            break;
        case kCallFunction:
            a.op = Action::Op::CallFunction;
            break;
        case kPop:
            a.op = Action::Op::Pop;
            break;
        case kAdd:
        case kAdd2:
            a.op = Action::Op::Add;
            break;
        case kSubtract:
            a.op = Action::Op::Subtract;
            break;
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

using Value = Action::Value;

// A pushed string that is a whole decimal number ("5") names a frame by number.
bool asFrameNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (*end != 0) return false;
    out = v;
    return true;
}

// The 0-based frame a frame operand names (numbers count from 1), or -1 when it is not known
// here: a computed value, an unknown label, or a "path:frame" of another timeline.
int frameOf(const ActionTarget& t, const Value& v, int bias) {
    if (const double* n = std::get_if<double>(&v)) {
        if (!std::isfinite(*n)) return -1;
        return std::max(0, static_cast<int>(std::clamp(*n, -1e9, 1e9)) - 1 + bias);
    }
    if (const std::string* s = std::get_if<std::string>(&v)) {
        if (s->find(':') != std::string::npos) return -1;
        double n;
        if (asFrameNumber(*s, n)) return frameOf(t, Value{n}, bias);
        return t.labelFrame(*s);
    }
    return -1;
}

bool sameText(const std::string& a, const char* b) {
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

class Runner {
  public:
    explicit Runner(std::shared_ptr<ActionTarget> self) : self_(self), target_(std::move(self)) {}

    int run(const ActionList& actions) {
        int executed = 0;
        for (const Action& a : actions) {
            if (self_->exhausted()) break;
            ++executed;
            step(a);
        }
        return executed;
    }

  private:
    Value pop() {
        if (stack_.empty()) return {};
        Value v = std::move(stack_.back());
        stack_.pop_back();
        return v;
    }

    // The clip a value stands for: a looked-up clip still on the stage, or a target path.
    std::shared_ptr<ActionTarget> clipOf(const Value& v) {
        if (const auto* c = std::get_if<Action::Clip>(&v)) return c->target.lock();
        if (const auto* s = std::get_if<std::string>(&v))
            return s->empty() ? self_ : self_->resolve(*s);
        return nullptr;
    }

    // A name looked up on a clip: its frame counters, or a clip by name or path from it.
    Value lookup(const std::shared_ptr<ActionTarget>& on, const Value& name) {
        const std::string* s = std::get_if<std::string>(&name);
        if (!on || !s || s->empty() || s->find(':') != std::string::npos) return {};
        if (sameText(*s, "_currentframe")) return double(on->currentFrame() + 1);
        if (sameText(*s, "_totalframes")) return double(on->totalFrames());
        if (auto clip = on->resolve(*s)) return Action::Clip{clip};
        return {};
    }

    std::vector<Value> popArgs() {
        Value count = pop();
        const double* n = std::get_if<double>(&count);
        std::vector<Value> args;
        if (!n || !(*n >= 0 && *n <= 64)) {
            stack_.clear();  // an argument count the engine cannot know
            return args;
        }
        for (int i = 0; i < static_cast<int>(*n); ++i) args.push_back(pop());
        return args;
    }

    // The movie-clip methods that drive a timeline; other names do nothing here.
    void call(const std::shared_ptr<ActionTarget>& t, const Value& nameValue,
              const std::vector<Value>& args) {
        const std::string* name = std::get_if<std::string>(&nameValue);
        if (!t || !name) return;
        if (sameText(*name, "play")) {
            t->setPlaying(true);
        } else if (sameText(*name, "stop")) {
            t->setPlaying(false);
        } else if (sameText(*name, "nextframe")) {
            t->gotoFrame(t->currentFrame() + 1);
            t->setPlaying(false);
        } else if (sameText(*name, "prevframe")) {
            t->gotoFrame(std::max(0, t->currentFrame() - 1));
            t->setPlaying(false);
        } else if (sameText(*name, "gotoandplay") || sameText(*name, "gotoandstop")) {
            int f = args.empty() ? -1 : frameOf(*t, args[0], 0);
            if (f < 0) return;
            t->gotoFrame(f);
            t->setPlaying(sameText(*name, "gotoandplay"));
        }
    }

    void arithmetic(bool add) {
        Value b = pop(), a = pop();
        const double* x = std::get_if<double>(&a);
        const double* y = std::get_if<double>(&b);
        stack_.push_back(x && y ? Value{add ? *x + *y : *x - *y} : Value{});
    }

    void step(const Action& a) {
        switch (a.op) {
            case Action::Op::Push:
                for (const Value& v : a.values) {
                    if (const auto* c = std::get_if<Action::Constant>(&v))
                        stack_.push_back(c->index < constants_.size() ? Value{constants_[c->index]}
                                                                      : Value{});
                    else
                        stack_.push_back(v);
                }
                return;
            case Action::Op::ConstantPool:
                constants_.clear();
                for (const Value& v : a.values)
                    if (const auto* c = std::get_if<std::string>(&v)) constants_.push_back(*c);
                return;
            case Action::Op::SetTarget:
                target_ = a.text.empty() ? self_ : self_->resolve(a.text);
                return;
            case Action::Op::SetTarget2:
                target_ = clipOf(pop());
                return;
            case Action::Op::GetVariable:
                stack_.push_back(lookup(target_, pop()));
                return;
            case Action::Op::GetMember: {
                Value name = pop();
                stack_.push_back(lookup(clipOf(pop()), name));
                return;
            }
            case Action::Op::CallMethod: {
                Value name = pop();
                Value object = pop();
                std::vector<Value> args = popArgs();
                call(std::get_if<Action::Clip>(&object) ? clipOf(object) : nullptr, name, args);
                stack_.push_back(Value{});  // the return value is not known
                return;
            }
            case Action::Op::CallFunction: {
                Value name = pop();
                std::vector<Value> args = popArgs();
                call(target_, name, args);
                stack_.push_back(Value{});
                return;
            }
            case Action::Op::Pop:
                pop();
                return;
            case Action::Op::Add:
            case Action::Op::Subtract:
                arithmetic(a.op == Action::Op::Add);
                return;
            case Action::Op::Other:
                stack_.clear();
                return;
            default:
                break;
        }
        if (!target_) {
            stack_.clear();
            return;
        }
        ActionTarget& t = *target_;
        switch (a.op) {
            case Action::Op::Stop:
                t.setPlaying(false);
                break;
            case Action::Op::Play:
                t.setPlaying(true);
                break;
            case Action::Op::NextFrame:
                call(target_, Value{std::string("nextframe")}, {});
                break;
            case Action::Op::PrevFrame:
                call(target_, Value{std::string("prevframe")}, {});
                break;
            case Action::Op::GotoFrame:
                t.gotoFrame(a.frame);
                break;
            case Action::Op::GotoLabel: {
                int f = t.labelFrame(a.text);
                if (f >= 0) t.gotoFrame(f);
                break;
            }
            case Action::Op::GotoFrame2: {
                int f = frameOf(t, pop(), a.frame);
                if (f < 0) break;
                t.gotoFrame(f);
                t.setPlaying(a.play);
                break;
            }
            default:
                break;
        }
    }

    std::shared_ptr<ActionTarget> self_;
    std::shared_ptr<ActionTarget> target_;  // null after a SetTarget to nothing known
    std::vector<Value> stack_;
    std::vector<std::string> constants_;
};

}  // namespace

int runActions(const ActionList& actions, const std::shared_ptr<ActionTarget>& self) {
    return Runner(self).run(actions);
}

}  // namespace swf

#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <variant>
#include <vector>

// A small assembler of AVM1 action bytes for tests: pushes, variables, calls, functions,
// try and with blocks, and jumps to named labels resolved when the bytes are taken.
namespace swftest {

class Asm {
  public:
    struct Null {};
    struct Undefined {};
    struct Reg {
        uint8_t n;
    };
    struct Const {  // an index into the constant pool
        uint16_t n;
    };
    using Val =
        std::variant<double, int, std::string, const char*, bool, Null, Undefined, Reg, Const>;

    Asm& push(std::initializer_list<Val> values);
    Asm& op(uint8_t code);  // an action without data
    Asm& record(uint8_t code, const std::vector<uint8_t>& data);
    Asm& get(const std::string& name);  // GetVariable
    // SetVariable of `name` to what `value` leaves on the stack.
    Asm& set(const std::string& name, const Asm& value);
    Asm& set(const std::string& name, const Val& value);
    Asm& getMember(const std::string& name);  // of the object on the stack
    // `object.name = value`: the object's code, then the value's.
    Asm& setMember(const Asm& object, const std::string& name, const Asm& value);
    // name(args): arguments' code is pushed last argument first.
    Asm& call(const std::string& name, std::initializer_list<Asm> args = {});
    // object.name(args); the result stays on the stack.
    Asm& callMethod(const Asm& object, const std::string& name,
                    std::initializer_list<Asm> args = {});
    Asm& newObject(const std::string& name, std::initializer_list<Asm> args = {});
    Asm& pool(const std::vector<std::string>& constants);
    Asm& storeRegister(uint8_t r);
    Asm& label(const std::string& name);
    Asm& jump(const std::string& label);
    Asm& ifTrue(const std::string& label);
    Asm& function(const std::string& name, const std::vector<std::string>& params, const Asm& body);
    struct Param {
        uint8_t reg;
        std::string name;
    };
    Asm& function2(const std::string& name, const std::vector<Param>& params, uint8_t registers,
                   uint16_t flags, const Asm& body);
    // try { body } catch (name) { handler } finally { last }; empty blocks are left out.
    Asm& tryBlock(const Asm& body, const std::string& catchName, const Asm* handler,
                  const Asm* finally);
    Asm& with(const Asm& object, const Asm& body);
    Asm& append(const Asm& other);

    std::vector<uint8_t> bytes() const;  // without the closing end action

  private:
    struct Fixup {
        size_t at;  // offset of the 16-bit jump operand
        std::string label;
    };
    std::vector<uint8_t> out_;
    std::map<std::string, size_t> labels_;
    std::vector<Fixup> fixups_;
};

Asm code();  // an empty program, to start a chain
// Pushes one value: code().push({v}).
Asm val(const Asm::Val& v);

}  // namespace swftest

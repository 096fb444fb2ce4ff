#pragma once

#include "swf/avm1/vm.h"

namespace swf::avm1 {

// Sets up the global object with every built-in class and function.
void installBuiltins(Vm& vm);

// Parts of it, one per file.
void installObjectAndFunction(Vm& vm);
void installGlobals(Vm& vm);
void installArray(Vm& vm);
void installString(Vm& vm);
void installMath(Vm& vm);
void installDate(Vm& vm);
void installClip(Vm& vm);
void installDrawing(Vm& vm);
void installTextField(Vm& vm);
void installGeometry(Vm& vm);
void installInert(Vm& vm);
void installSound(Vm& vm);

// A copy that a Sound object started has played to its end: its onSoundComplete.
void soundEnded(Vm& vm, Object* sound, int handle);

// Helpers for defining built-ins.
FunctionObject* method(Vm& vm, Object* on, const char* name, NativeFn fn);
// A constructor `name` on the global object with `proto` as its prototype.
FunctionObject* defineClass(Vm& vm, const char* name, NativeFn fn, Object* proto);
double argNumber(Vm& vm, CallArgs& c, size_t i, double otherwise = 0);
Object* thisObject(Vm& vm, CallArgs& c);
// A script asked to load `what` (a movie, a sound: "sound ") from `url`, which is refused.
void reportRefusedLoad(Vm& vm, const char* what, const Value& url);
// A getter/setter pair as addProperty makes it.
void accessor(Vm& vm, Object* on, const char* name, NativeFn get, NativeFn set);

}  // namespace swf::avm1

#pragma once

#include <dlfcn.h>

#include <string>

namespace swf {

// Opens shared objects and looks up their functions for the libraries the engine loads on
// first use; keeps the first reason anything failed.
class LibBinder {
  public:
    // Opens `file`; false (with the reason kept) when it cannot be. The library stays loaded
    // for the rest of the run.
    bool open(const char* file) {
        handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
        if (!handle_) fail(dlerror());
        return handle_ != nullptr;
    }
    template <typename Fn>
    void bind(Fn& fn, const char* name) {
        if (!handle_) return;
        void* sym = dlsym(handle_, name);
        if (!sym) {
            fail(std::string(name) + " is missing");
            return;
        }
        fn = reinterpret_cast<Fn>(sym);
    }
    const std::string& error() const { return error_; }

  private:
    void fail(const std::string& why) {
        if (error_.empty()) error_ = why;
    }
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace swf

// Binds the member `fn` of table `t` to the function of that name.
#define KVADRIK_BIND(b, t, fn) (b).bind((t).fn, #fn)

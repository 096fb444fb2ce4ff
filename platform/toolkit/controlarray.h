#pragma once

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/toolkit/control.h"

namespace tk {

// A control array: element 0 is designed with the form; Load(i) creates element i as a copy
// of element 0's designed properties (geometry, pictures, font, colours and the kind's own
// settings), hidden and in element 0's container; Unload(i) destroys it. Element 0 cannot be
// unloaded. Events of the elements come to the array's handlers with the element's index.
// The array owns its elements.
template <class T>
class ControlArray {
  public:
    ControlArray(Control* container, const QString& name) : name_(name) {
        auto e = std::make_unique<T>(container, name, 0);
        wire(*e);
        elements_.emplace(0, std::move(e));
    }

    // Creates element i (i > 0) and returns it; an element that exists is returned as it is.
    T& Load(int i) {
        if (auto it = elements_.find(i); it != elements_.end()) return *it->second;
        if (i < 0) throw std::out_of_range("control array index below 0");
        const T& proto = *elements_.at(0);
        auto e = std::make_unique<T>(proto.container(), name_, i);
        // Hidden before the copy: a hidden element measures nothing as it takes the design.
        e->setVisible(false);
        e->copyFrom(proto);
        wire(*e);
        T& ref = *e;
        elements_.emplace(i, std::move(e));
        return ref;
    }
    // Destroys element i (i > 0); returns false when it does not exist.
    bool Unload(int i) {
        if (i == 0) return false;
        return elements_.erase(i) > 0;
    }
    // Destroys every element but 0, the newest first: each then leaves the end of its
    // container's list, so unloading n elements is linear, not quadratic.
    void UnloadAll() {
        while (!elements_.empty() && elements_.rbegin()->first != 0)
            elements_.erase(std::prev(elements_.end()));
    }

    // Throws std::out_of_range for an element that does not exist; check exists(i) first.
    T& operator()(int i) { return at(i); }
    const T& operator()(int i) const { return at(i); }
    T& at(int i) {
        auto it = elements_.find(i);
        if (it == elements_.end()) throw std::out_of_range("no control array element");
        return *it->second;
    }
    const T& at(int i) const { return const_cast<ControlArray*>(this)->at(i); }
    bool exists(int i) const { return elements_.count(i) > 0; }
    int count() const { return static_cast<int>(elements_.size()); }
    int ubound() const { return elements_.rbegin()->first; }
    int lbound() const { return elements_.begin()->first; }
    const QString& name() const { return name_; }
    // Indexes of the live elements, ascending.
    std::vector<int> indexes() const {
        std::vector<int> v;
        for (auto& [i, e] : elements_) v.push_back(i);
        return v;
    }

    std::function<void(int index)> Resize;
    std::function<void(int index)> Click;
    std::function<void(int index)> DblClick;
    std::function<void(int index, int button, int shift, float x, float y)> MouseDown;
    std::function<void(int index, int button, int shift, float x, float y)> MouseMove;
    std::function<void(int index, int button, int shift, float x, float y)> MouseUp;
    std::function<void(int index, int& keyCode, int shift)> KeyDown;
    std::function<void(int index)> GotFocus;
    std::function<void(int index)> Change;  // kinds that have a Change event
    std::function<void(int index)> Scroll;  // scroll bars

  private:
    void wire(T& e) {
        const int i = e.Index();
        e.Resize = [this, i] {
            if (auto h = Resize) h(i);
        };
        e.Click = [this, i] {
            if (auto h = Click) h(i);
        };
        e.DblClick = [this, i] {
            if (auto h = DblClick) h(i);
        };
        e.MouseDown = [this, i](int b, int s, float x, float y) {
            if (auto h = MouseDown) h(i, b, s, x, y);
        };
        e.MouseMove = [this, i](int b, int s, float x, float y) {
            if (auto h = MouseMove) h(i, b, s, x, y);
        };
        e.MouseUp = [this, i](int b, int s, float x, float y) {
            if (auto h = MouseUp) h(i, b, s, x, y);
        };
        e.KeyDown = [this, i](int& k, int s) {
            if (auto h = KeyDown) h(i, k, s);
        };
        e.GotFocus = [this, i] {
            if (auto h = GotFocus) h(i);
        };
        if constexpr (requires { e.Change; })
            e.Change = [this, i] {
                if (auto h = Change) h(i);
            };
        if constexpr (requires { e.Scroll; })
            e.Scroll = [this, i] {
                if (auto h = Scroll) h(i);
            };
    }

    QString name_;
    std::map<int, std::unique_ptr<T>> elements_;
};

}  // namespace tk

#pragma once

#include <unordered_map>
#include <vector>

class QWidget;

namespace tk {
class Control;
class Label;
}  // namespace tk

namespace frontend {

class CaptionRun;

// The captions of every container, shown in runs (CaptionRun): each run holds captions that
// stand next to each other in their container's stacking order, so that buttons and pictures
// between them keep their places above and below. The model keeps one control per caption
// with its own events; only the widgets are shared.
class CaptionRuns {
  public:
    void created(tk::Label& l);
    void destroyed(const tk::Label& l);
    // The caption's state changed (tk::Prop bits); a caption that left its container leaves
    // its run, and joins one of its new container at the next regroup.
    void changed(tk::Label& l, unsigned props);
    // Puts the container's announced captions into runs of neighbours in its stacking order,
    // each run a child widget of `parent` (the container's widget). A caption with another
    // enabled state than its neighbour starts a run of its own, since a run takes the mouse
    // or lets it through as a whole.
    void regroup(const tk::Control& container, QWidget& parent);
    // The container's widget is going, and its runs with it.
    void containerGone(const tk::Control& container);
    // The run that shows a caption (null: none yet).
    CaptionRun* runOf(const tk::Control* l) const;
    // Whether the caption's run takes the mouse (it and all its containers are enabled).
    void passInput(const tk::Label& l, bool enabled);

  private:
    void remove(CaptionRun* run);

    std::unordered_map<const tk::Control*, CaptionRun*> runOf_;  // every announced caption
    std::unordered_map<const tk::Control*, std::vector<CaptionRun*>> runs_;  // by container
};

}  // namespace frontend

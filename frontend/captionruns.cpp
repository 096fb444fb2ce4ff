#include "frontend/captionruns.h"

#include <algorithm>
#include <unordered_set>

#include "frontend/captionrun.h"
#include "platform/toolkit/label.h"

namespace frontend {
namespace {

bool enabledChain(const tk::Control& c) {
    for (const tk::Control* k = &c; k; k = k->container())
        if (!k->Enabled()) return false;
    return true;
}

}  // namespace

void CaptionRuns::created(tk::Label& l) {
    runOf_.try_emplace(&l, nullptr);
}

void CaptionRuns::destroyed(const tk::Label& l) {
    auto it = runOf_.find(&l);
    if (it == runOf_.end()) return;
    CaptionRun* run = it->second;
    runOf_.erase(it);
    if (!run) return;
    run->drop(l);
    if (run->empty()) remove(run);
}

void CaptionRuns::changed(tk::Label& l, unsigned props) {
    CaptionRun* run = runOf(&l);
    if (!run) return;
    if (run->container() != l.container()) {
        run->drop(l);
        runOf_[&l] = nullptr;
        if (run->empty()) remove(run);
        return;
    }
    if (props & (tk::PropGeometry | tk::PropVisible | tk::PropRegion | tk::PropParent))
        run->moved(l);
    if (props & (tk::PropText | tk::PropStyle)) run->restyled(l);
    if (props & tk::PropPointer) run->pointerChanged(l);
}

void CaptionRuns::regroup(const tk::Control& container, QWidget& parent) {
    std::vector<CaptionRun*>& before = runs_[&container];
    std::unordered_set<const CaptionRun*> claimed;
    std::vector<CaptionRun*> now;
    std::vector<tk::Label*> run;
    auto close = [&] {
        if (run.empty()) return;
        // The run most of these captions were in already, when it is still free.
        CaptionRun* w = nullptr;
        for (tk::Label* l : run)
            if (CaptionRun* r = runOf_[l]; r && r->container() == &container &&
                                           r->parentWidget() == &parent && !claimed.count(r)) {
                w = r;
                break;
            }
        if (!w) w = new CaptionRun(container, &parent);
        claimed.insert(w);
        now.push_back(w);
        if (!w->sameMembers(run)) {
            w->setMembers(run);
            for (tk::Label* l : run) runOf_[l] = w;
        }
        w->setAttribute(Qt::WA_TransparentForMouseEvents, !enabledChain(*run.front()));
        w->refreshNow();
        run.clear();
    };
    for (tk::Control* c : container.children()) {
        if (c->kind() != tk::Kind::Label) {
            close();
            continue;
        }
        if (!runOf_.count(c)) continue;  // not announced yet: it joins when it is
        auto* l = static_cast<tk::Label*>(c);
        if (!run.empty() && run.back()->Enabled() != l->Enabled()) close();
        run.push_back(l);
    }
    close();
    for (CaptionRun* r : before)
        if (!claimed.count(r)) {
            r->hide();
            r->deleteLater();
        }
    before = std::move(now);
}

void CaptionRuns::containerGone(const tk::Control& container) {
    auto it = runs_.find(&container);
    if (it == runs_.end()) return;
    // The runs go down with the container's widget.
    for (CaptionRun* r : it->second)
        for (tk::Label* l : r->labels()) runOf_[l] = nullptr;
    runs_.erase(it);
}

CaptionRun* CaptionRuns::runOf(const tk::Control* l) const {
    auto it = runOf_.find(l);
    return it == runOf_.end() ? nullptr : it->second;
}

void CaptionRuns::passInput(const tk::Label& l, bool enabled) {
    if (CaptionRun* r = runOf(&l)) r->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void CaptionRuns::remove(CaptionRun* run) {
    auto it = runs_.find(run->container());
    if (it != runs_.end()) std::erase(it->second, run);
    // It may be inside one of its own event handlers.
    run->hide();
    run->deleteLater();
}

}  // namespace frontend

/*
 * Checks when a toolkit observer hears about controls. Creations are held back as one batch until
 * flush(), while later changes and the destruction of announced controls reach the log without
 * another flush. The Recorder keeps everything in one list, so order is checked too.
 */
#include <gtest/gtest.h>

#include "print.h"

#include <QStringList>

#include "platform/toolkit/form.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/toolkit.h"

namespace {

struct Recorder : tk::Observer {
    QStringList log;
    void created(tk::Control& c) override {
        // Announced only once fully built: the kind's own state can be read.
        QString extra;
        if (c.kind() == tk::Kind::Label && !static_cast<tk::Label&>(c).Caption().isEmpty())
            extra = " " + static_cast<tk::Label&>(c).Caption();
        log << "created " + c.Name() + extra;
    }
    void destroyed(tk::Control& c) override { log << "destroyed " + c.Name(); }
    // `props` is a set of bits, so one call can log two lines.
    void changed(tk::Control& c, unsigned props) override {
        if (props & tk::PropGeometry) log << "geometry " + c.Name();
        if (props & tk::PropText) log << "text " + c.Name();
    }
};

TEST(Observer, CreationIsAnnouncedAtFlushAndChangesAfterIt) {
    auto& kit = tk::Toolkit::instance();
    Recorder r;
    kit.addObserver(&r);
    int requests = 0;
    kit.setFlushRequest([&] { ++requests; });
    {
        tk::Form f("FrmOBH");
        tk::Label l(&f, "Label");
        l.setCaption("hi");  // before the announcement: not reported on its own
        tk::Label gone(&f, "gone");
        EXPECT_EQ(requests, 1) << "one request for a batch";
        { tk::Label brief(&f, "brief"); }
        kit.flush();
        l.setLeft(15);
        EXPECT_TRUE(kit.alive(&l));
    }
    // The toolkit outlives this test, while the callback and the observer refer to its locals;
    // both must be taken out before it returns.
    kit.setFlushRequest(nullptr);
    kit.removeObserver(&r);
    // Locals end in reverse order, so the form goes last.
    EXPECT_EQ(r.log,
              (QStringList{"created FrmOBH", "created Label hi", "created gone", "geometry Label",
                           "destroyed gone", "destroyed Label", "destroyed FrmOBH"}))
        << "an object gone before the flush is never announced";
}

}  // namespace

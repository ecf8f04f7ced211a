// The progress step every task hands to the digest: the active tab's bar, and events let
// run every third chunk and between files.
#include "program_fixture.h"

#include "tasks/UpdateProgress.h"
#include "tasks/busy_state.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QTabWidget>

namespace {

// Each test posts an event, calls the code under test and then reads whether the event ran in
// between; the helpers below set up and read that state.
class ProgressStep : public TProgramFixture {
protected:
    // The order matches the tab indexes, since the first test looks up the bar of a page as
    // Bars()[page].
    std::vector<QProgressBar*> Bars() const {
        return {frmMainForm->pbCmpSgle, frmMainForm->pbCmpMD5, frmMainForm->pbCreateMD5};
    }
    void SetBars(int value) {
        for (QProgressBar* bar : Bars())
            bar->setValue(value);
    }
    // Posts an event and tells whether it was handled by the next step.
    bool* PostEvent() {
        eventHandled_ = false;
        // Queued, so the flag turns true only once something runs the event loop, not during this
        // call.
        QMetaObject::invokeMethod(
            frmMainForm, [this] { eventHandled_ = true; }, Qt::QueuedConnection);
        // A pointer rather than the value, because the flag changes after this returns.
        return &eventHandled_;
    }
    bool eventHandled_ = false;
};

// Differs from every percentage expected in the table below, so a bar that moved cannot pass for
// one that did not.
constexpr int kUntouched = 55;

} // namespace

TEST_F(ProgressStep, EveryThirdChunkMovesTheActiveTabsBarAndHandlesEvents) {
    // Positions 25 and 35 of 1000 are 2.5 and 3.5 percent: expecting 2 and 4 rules out both always
    // rounding up and always rounding down.
    const struct {
        int page;
        std::int32_t chunk;
        std::int64_t size, position;
        int bar; // kUntouched: no bar moves
        bool handlesEvents;
    } cases[] = {
        {0, 1, 1000000, 65535, kUntouched, false},
        {0, 2, 1000000, 131070, kUntouched, false},
        {0, 3, 1000000, 196605, 20, true}, // 19.66
        {0, 3, 1000, 25, 2, true},         // an exact half goes to the even neighbour
        {0, 6, 1000, 35, 4, true},
        {0, 9, 1000, 1000, 100, true},
        {0, 7, 1000, 1000, kUntouched, false},
        {1, 3, 1000000, 196605, 20, true},
        {2, 12, 4000, 1000, 25, true},
        {1, 3, 0, 196605, kUntouched, true}, // size unknown: the bar stays where it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " chunk " << c.chunk << " size "
                                        << c.size << " position " << c.position);
        frmMainForm->PageControl1->setCurrentIndex(c.page);
        SetBars(kUntouched);
        const bool* handled = PostEvent();
        UpdateProgress(c.chunk, c.size, c.position);
        EXPECT_EQ(*handled, c.handlesEvents);
        // Checks all three bars, so moving the bar of an inactive tab fails too.
        for (int page = 0; page < 3; ++page)
            EXPECT_EQ(Bars()[page]->value(), page == c.page ? c.bar : kUntouched) << page;
        // Runs the call still queued after a row whose step handles no events, so it does not
        // carry over into the next row.
        QCoreApplication::processEvents();
    }
}

TEST_F(ProgressStep, AStreamThatChangedKeepsTheBarWithinItsRange) {
    const struct {
        // An empty stream, reading past a size of zero, reading to five times the size, and a
        // negative size.
        std::int64_t size, position;
    } cases[] = {{0, 0}, {0, 65535}, {1000, 5000}, {-1, 65535}};
    for (const auto& c : cases) {
        UpdateProgress(3, c.size, c.position);
        const int value = frmMainForm->pbCmpSgle->value();
        EXPECT_GE(value, 0) << c.size << " " << c.position;
        EXPECT_LE(value, 100) << c.size << " " << c.position;
    }
}

TEST_F(ProgressStep, WithoutAnActivePageNoBarMovesButEventsAreHandled) {
    // QTabWidget::clear() removes the pages without deleting them, so the bars can still be set
    // and read.
    frmMainForm->PageControl1->clear();
    ASSERT_EQ(frmMainForm->PageControl1->currentIndex(), -1);
    SetBars(kUntouched);
    const bool* handled = PostEvent();
    UpdateProgress(3, 1000, 500);
    EXPECT_TRUE(*handled);
    for (QProgressBar* bar : Bars())
        EXPECT_EQ(bar->value(), kUntouched);
}

TEST_F(ProgressStep, BetweenFilesEventsRunOnceAnIntervalHasPassedSinceTheyLastRan) {
    TFakeClock clock;
    enum class TBefore { Nothing, ProgressStep, FirstChunk, TaskStart };
    const struct {
        TBefore before;
        std::int64_t advance; // ms, after that
        bool handlesEvents;
    } cases[] = {
        {TBefore::Nothing, 0, false},
        {TBefore::Nothing, TEventRhythm::kIntervalMs - 1, false},
        {TBefore::Nothing, 1, true},
        {TBefore::Nothing, 0, false}, // they just ran
        {TBefore::ProgressStep, TEventRhythm::kIntervalMs - 1, false},
        {TBefore::ProgressStep, TEventRhythm::kIntervalMs, true},
        {TBefore::FirstChunk, TEventRhythm::kIntervalMs, true}, // chunk 1 is no step
        {TBefore::TaskStart, TEventRhythm::kIntervalMs - 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << &c - cases);
        if (c.before == TBefore::ProgressStep)
            UpdateProgress(3, 1000, 500);
        else if (c.before == TBefore::FirstChunk)
            UpdateProgress(1, 1000, 500);
        else if (c.before == TBefore::TaskStart)
            EnterBusyState(TTaskPage::CompareSingle);
        clock.Advance(c.advance);
        // Posted after the preceding step, which could otherwise handle the event itself.
        const bool* handled = PostEvent();
        LetEventsRunIfDue();
        EXPECT_EQ(*handled, c.handlesEvents);
        // Empties the queue without counting as a run: the third row still measures its time from
        // before this call in the second.
        QCoreApplication::processEvents();
    }
    // The TaskStart row enters the busy state and does not leave it, so that is done here.
    TBusyGuard(TTaskPage::CompareSingle).Leave();
}

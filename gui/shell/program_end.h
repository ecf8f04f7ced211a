#pragma once
// Ending the program. The end is asked for while an event is handled (Close clicked, the
// download link followed) and takes effect once that handling has returned to the main
// event loop. Until then everything behaves as usual: a task that was running goes on to
// its end, and an error report or an About window it opens stays up until it is closed.
// Ending Qt's loop at once would instead close every later modal window as it opens.

// Asks for the end of the program.
void RequestProgramEnd();

// The application object delivers every event inside one of these. When the outermost
// delivery on the main thread ends and the end has been asked for, the main event loop
// is told to end.
class TEventDelivery {
public:
    TEventDelivery();
    ~TEventDelivery();
    TEventDelivery(const TEventDelivery&) = delete;
    TEventDelivery& operator=(const TEventDelivery&) = delete;

private:
    bool onMainThread_;
};

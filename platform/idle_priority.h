#pragma once
// Work that only uses what would otherwise be idle: the calling thread is run only when
// no other thread of any program wants the processor it would run on, so that it slows
// nothing down on a busy machine.

// Puts the calling thread at the lowest scheduling priority there is, for the rest of its
// life (it cannot be raised again); false where the system has no such priority.
bool RunThisThreadWhenIdle();

#pragma once
// The application-wide mouse pointer: one global setting, not a stack.
// Whoever sets it last wins; setting the default removes every override.

enum class TAppCursor { Default, Wait };

void SetAppCursor(TAppCursor cursor);
TAppCursor AppCursor();

// The wait pointer while a save runs, the default pointer again when it ends.
class TWaitPointer {
public:
    TWaitPointer() { SetAppCursor(TAppCursor::Wait); }
    ~TWaitPointer() { SetAppCursor(TAppCursor::Default); }
    TWaitPointer(const TWaitPointer&) = delete;
    TWaitPointer& operator=(const TWaitPointer&) = delete;
};

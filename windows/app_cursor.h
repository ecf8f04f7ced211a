#pragma once
// The application-wide mouse pointer: one global setting, not a stack.
// Whoever sets it last wins; setting the default removes every override.

enum class TAppCursor { Default, Wait };

void SetAppCursor(TAppCursor cursor);
TAppCursor AppCursor();

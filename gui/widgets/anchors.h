#pragma once
// Keeps controls at fixed distances from the edges of their parent when it is resized.
// A control names those edges in its "anchors" property, e.g. "left,top,right":
// left and right together stretch it, right alone moves it; likewise top and bottom.
// A control without the property keeps to the left and top edges.

class QWidget;

// Call once, after the window's layout is loaded: the current places of the
// controls below window and the current sizes of their parents are the reference.
void ApplyAnchors(QWidget* window);

// Keeps the bottom pixels of parent free for a line shown there: its anchored children are
// placed as if parent were that much shorter. 0 gives the room back.
void ReserveBottom(QWidget* parent, int pixels);

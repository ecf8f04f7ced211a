#pragma once
// The program's fonts: Tahoma for the windows, Courier New for the MD5 list.

#include <QFont>

// Makes Tahoma available: from the system when it has one, else from the copy that
// the Wine fonts package installs; without either the default sans font serves.
void InstallProgramFonts();

// Tahoma, 11 pixels high, regular.
QFont WindowFont();
// Courier New (Liberation Mono where fontconfig maps it), 11 pixels high.
QFont MemoFont();

#pragma once
// Start-up and end of the program, shared by the program entry and the tests.

class QApplication;

// Application title, fonts and built-in pictures.
void InitApplication(QApplication& application);

// Creates frmMainForm, frmAbout and frmChk4Updt, in that order.
void CreateWindows();

// Destroys the three windows.
void DestroyWindows();
